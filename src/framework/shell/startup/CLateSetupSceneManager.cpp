#include "framework/shell/startup/CLateSetupSceneManager.h"

#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonUserInfoStorage.h"
#include "framework/storage/CDeviceInfoTable.h"

void CLateSetupSceneManager::Awake() {
  CSceneManager::Awake();
  if (!IsInit) return;
  IsAutoInitManager = true;
  IsAutoLoadAds = true;
  CCommonUserInfoStorage& oUsers = CCommonUserInfoStorage::Inst();
  EUserType eType = oUsers.UserInfo().UserType();
  if (eType <= EUserType::NONE || eType >= EUserType::MAX_VALUE) oUsers.UserInfo().SetUserType(EUserType::USER_A);
  oUsers.SaveUserInfo();
  CCommonAppInfoStorage::Inst().SetDeviceConfig(CDeviceInfoTable::Inst().DeviceConfig());
}

void CLateSetupSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CLateSetupSceneManager::OnStart() {
  CStartupFunc::UnloadScene(KCDefine::B_SCENE_NAME_AGREE);
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  if (IsAutoInitManager) InitManagers();
  Setup();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent::LOAD_PERMISSION_SCENE);
  IsLateSetup = true;
  CStartupFunc::LoadAdditiveScene(KCDefine::B_SCENE_NAME_PERMISSION);
}

void CLateSetupSceneManager::InitManagers() {}
void CLateSetupSceneManager::OnInitAds(EAdsType, bool) {}
void CLateSetupSceneManager::OnInitAnalytics(bool) {}
void CLateSetupSceneManager::OnInitSocial(bool) {}
