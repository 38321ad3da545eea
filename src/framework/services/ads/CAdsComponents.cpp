/*
 * Binds four ads component classes to text names equal to their class names, so the registration
 * has to run before anything asks the registry for one of them by name.
 */
#include "framework/services/ads/CAdsComponents.h"

#include "framework/services/ads/CAdsManager.h"
#include "framework/services/ads/CAdsSample.h"
#include "framework/services/ads/CBannerAdsPosCorrector.h"
#include "framework/services/ads/CRewardAdsTouchInteractable.h"
#include "platform/core/ComponentRegistry.h"

void RegisterAdsComponents() {
  eng::ComponentRegistry::Register<CAdsManager>("CAdsManager");
  eng::ComponentRegistry::Register<CAdsSample>("CAdsSample");
  eng::ComponentRegistry::Register<CBannerAdsPosCorrector>("CBannerAdsPosCorrector");
  eng::ComponentRegistry::Register<CRewardAdsTouchInteractable>("CRewardAdsTouchInteractable");
}
