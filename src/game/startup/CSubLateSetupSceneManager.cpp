/*
 * Runs the base late set-up first, then turns on three switches of the shared ads manager.
 */
#include "game/startup/CSubLateSetupSceneManager.h"

#include "framework/services/ads/CAdsManager.h"

void CSubLateSetupSceneManager::Setup() {
  CLateSetupSceneManager::Setup();
  // The game shows all three kinds.
  CAdsManager& oAds = CAdsManager::Inst();
  oAds.IsEnableBannerAds = true;
  oAds.IsEnableFullscreenAds = true;
  oAds.IsEnableResumeAds = true;
}
