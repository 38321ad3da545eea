/*
 * On Start, checks for an update first and then for a due reward reset; the two are independent.
 */
#include "framework/shell/startup/CTitleSceneManager.h"

#include "framework/storage/CAppInfoStorage.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CDateTime.h"
#include "framework/storage/CUserInfoStorage.h"
#include "platform/core/WallClock.h"

void CTitleSceneManager::Start() {
  CSceneManager::Start();
  if (!IsInit) return;
  if (CCommonAppInfoStorage::Inst().IsNeedUpdate()) ShowUpdatePopup();
  ResetFreeRewardTimes();
}

void CTitleSceneManager::ResetFreeRewardTimes() {
  CAppInfoStorage& oAppStorage = CAppInfoStorage::Inst();
  if (!oAppStorage.IsEnableResetFreeRewardTimes()) return;
  // Stores midnight, not the current time: an opening at 15:30 records 00:00 of that day. The time
  // and the count live in separate records, so both are saved.
  oAppStorage.AppInfo().SetLastFreeRewardTime(CDateTime::StartOfDay(eng::Now()));
  oAppStorage.SaveAppInfo();
  CUserInfoStorage& oUserStorage = CUserInfoStorage::Inst();
  oUserStorage.UserInfo().SetFreeRewardTimes(0);
  oUserStorage.SaveUserInfo();
}
