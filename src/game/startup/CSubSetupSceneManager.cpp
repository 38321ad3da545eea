/*
 * Loads the app, user and game records after the base set-up, then gives the common record a valid
 * language before saving it.
 */
#include "game/startup/CSubSetupSceneManager.h"

#include "framework/storage/CAppInfoStorage.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CGameInfoStorage.h"
#include "framework/storage/CLocalizeFunc.h"
#include "framework/storage/CUserInfoStorage.h"
#include "platform/core/AppFacts.h"

void CSubSetupSceneManager::Setup() {
  CSetupSceneManager::Setup();
  CAppInfoStorage::Inst().LoadAppInfo();
  CUserInfoStorage::Inst().LoadUserInfo();
  CGameInfoStorage::Inst().LoadGameInfo();
  CCommonAppInfoStorage& oStorage = CCommonAppInfoStorage::Inst();
  // The system language is only a fallback: a valid stored code is left as it is.
  if (!CLocalizeFunc::IsValidLanguageCode(oStorage.AppInfo().Language())) {
    oStorage.AppInfo().SetLanguage(CLocalizeFunc::GetLanguageCode(eng::AppFacts::Instance().systemLanguage));
  }
  oStorage.SaveAppInfo();
}
