/*
 * Decides whether the player must be asked for consent, and moves the startup chain on to the late
 * setup scene. OnStart either goes straight to LoadNextScene or shows one of two popups and ends;
 * the chain then rests until OnCloseAgreePopup is called. Nothing runs unless the init scene has
 * set IsInit.
 */
#include "framework/shell/startup/CAgreeSceneManager.h"

#include "framework/shell/resource/CResManager.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"
#include "framework/storage/CLocalizeFunc.h"
#include "framework/storage/CProjInfoTable.h"
#include "platform/core/Log.h"

void CAgreeSceneManager::Awake() {
  CSceneManager::Awake();
  if (IsInit) CLocalizeFunc::SetupLocalizeStrings();
}

void CAgreeSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CAgreeSceneManager::OnStart() {
  CStartupFunc::UnloadScene(KCDefine::B_SCENE_NAME_SETUP);
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  SetupRootScene();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);

  const std::string& oCountry = CCommonAppInfoStorage::Inst().CountryCode();
  if (CCommonGameInfoStorage::Inst().GameInfo().IsAgree() || !CCommonAppInfoStorage::Inst().IsNeedAgree(oCountry)) {
    LoadNextScene();
  } else if (oCountry == "KR") {
    CResManager& oRes = CResManager::Inst();
    auto oServices = oRes.GetRes<STTextAsset>(AS_DATA_P_SERVICES);
    auto oPrivacy = oRes.GetRes<STTextAsset>(AS_DATA_P_PRIVACY);
    if (oServices == nullptr || oPrivacy == nullptr) eng::LogError("CAgreeSceneManager: the consent texts are missing");
    // Both arguments are temporary strings that die when the call returns, so an implementation
    // must copy whatever its popup keeps.
    ShowNormAgreePopup(oServices != nullptr ? oServices->m_oText : "", oPrivacy != nullptr ? oPrivacy->m_oText : "");
    oRes.RemoveRes<STTextAsset>(AS_DATA_P_SERVICES, true);
    oRes.RemoveRes<STTextAsset>(AS_DATA_P_PRIVACY, true);
  } else {
    const CProjInfoTable& oProj = CProjInfoTable::Inst();
    ShowEUAgreePopup(oProj.m_oServicesURL, oProj.m_oPrivacyURL);
  }
}

void CAgreeSceneManager::OnCloseAgreePopup() { LoadNextScene(); }

void CAgreeSceneManager::LoadNextScene() {
  // A second close call must not save, broadcast and load the next scene again.
  if (m_bIsDone) return;
  m_bIsDone = true;
  CCommonGameInfoStorage& oStorage = CCommonGameInfoStorage::Inst();
  // Stored even when the country needs no consent, so later starts pass on IsAgree alone, whatever
  // the country is then.
  oStorage.GameInfo().SetIsAgree(true);
  oStorage.SaveGameInfo();
  CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent::LOAD_LATE_SETUP_SCENE);
  CStartupFunc::LoadAdditiveScene(KCDefine::B_SCENE_NAME_LATE_SETUP);
}
