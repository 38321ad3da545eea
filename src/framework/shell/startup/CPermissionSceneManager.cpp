/*
 * Uses PermissionList as a queue whose front is the permission in hand. CheckPermission looks at
 * the front and OnAnswerPermission removes it and calls CheckPermission again, until the empty
 * list starts LoadNextScene. The list is the only record of progress, so a name must leave it
 * before the next check.
 */
#include "framework/shell/startup/CPermissionSceneManager.h"

#include <algorithm>

#include "framework/shell/startup/CSetupSceneManager.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"

CDeviceMsgSender* CPermissionSceneManager::DeviceMsgSender() { return CSetupSceneManager::DeviceMsgSender(); }

void CPermissionSceneManager::Awake() {
  CSceneManager::Awake();
  if (IsInit) {
    PermissionList = {"android.permission.READ_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE"};
  }
}

void CPermissionSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CPermissionSceneManager::OnStart() {
  CStartupFunc::UnloadScene(KCDefine::B_SCENE_NAME_LATE_SETUP);
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  CheckPermission();
}

void CPermissionSceneManager::CheckPermission() {
  if (PermissionList.empty()) {
    StartRoutine(LoadNextScene());
    return;
  }
  // A copy, because OnAnswerPermission erases the front element while its parameter still refers
  // to the name.
  std::string oPermission = PermissionList.front();
  if (IsGrantedPermission(oPermission)) {
    OnAnswerPermission(oPermission);
    return;
  }
  // The answer may come after this manager is gone; the handle then gives null and the answer is
  // dropped.
  eng::Handle<CPermissionSceneManager> oSelf(this);
  RequestPermission(oPermission, [oSelf](const std::string& a_oPermission, bool) {
    if (CPermissionSceneManager* pSelf = oSelf.Get()) pSelf->OnAnswerPermission(a_oPermission);
  });
}

void CPermissionSceneManager::OnAnswerPermission(const std::string& a_oPermission) {
  auto oIter = std::find(PermissionList.begin(), PermissionList.end(), a_oPermission);
  if (oIter == PermissionList.end()) return;  // answered already
  // Erasing comes before the next check; otherwise the same front would be taken up again without
  // end.
  PermissionList.erase(oIter);
  CheckPermission();
}

eng::Routine CPermissionSceneManager::LoadNextScene() {
  CCommonAppInfoStorage& oAppStorage = CCommonAppInfoStorage::Inst();
  oAppStorage.SetupDeviceType();
  oAppStorage.SetupAdsID();
  // Without a sender only the store version is skipped; the chain still goes on.
  if (CDeviceMsgSender* pSender = DeviceMsgSender()) oAppStorage.SetupStoreVersion(*pSender);
  CCommonGameInfoStorage& oGameStorage = CCommonGameInfoStorage::Inst();
  oGameStorage.GameInfo().SetIsAgree(true);
  oGameStorage.SaveGameInfo();
  CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent::LOAD_INTRO_SCENE);
  co_await eng::WaitSeconds(NEXT_SCENE_DELAY);
  // For example, the set-up scene's name is in the list, so the intro opens additively; the title
  // scene's is not, so that scene is loaded single.
  const bool bIsChainScene =
      std::find(m_oSceneNameList.begin(), m_oSceneNameList.end(), AwakeSceneName) != m_oSceneNameList.end();
  if (bIsChainScene) {
    CStartupFunc::LoadAdditiveScene(KCDefine::B_SCENE_NAME_INTRO);
  } else {
    CStartupFunc::LoadSingleScene(AwakeSceneName);
  }
}
