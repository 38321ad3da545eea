/*
 * Keeps one application record in memory and moves it between that member and a file through
 * CInfoStorageFunc. The overloads without a path use the default path from KCDefine. Loading
 * returns a reference to the member itself, so changes made through it are what the next save
 * writes.
 */
#include "framework/storage/CAppInfoStorage.h"

#include <chrono>

#include "framework/shell/KCDefine.h"
#include "framework/storage/CDateTime.h"
#include "framework/storage/CInfoStorageFunc.h"
#include "platform/core/WallClock.h"

CAppInfoStorage::CAppInfoStorage() { m_oAppInfo.SetLastFreeRewardTime(CDateTime::StartOfYesterday(eng::Now())); }
CAppInfo& CAppInfoStorage::LoadAppInfo() { return LoadAppInfo(KCDefine::U_DATA_P_APP_INFO()); }
CAppInfo& CAppInfoStorage::LoadAppInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oAppInfo);
  return m_oAppInfo;
}
bool CAppInfoStorage::SaveAppInfo() { return SaveAppInfo(KCDefine::U_DATA_P_APP_INFO()); }
bool CAppInfoStorage::SaveAppInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oAppInfo);
}
bool CAppInfoStorage::IsEnableResetFreeRewardTimes() const {
  // Counts elapsed time, not calendar dates: 36 hours give 1.5 and pass, 23 hours do not. A clock
  // set back behind the stored time gives a negative count, hence false.
  std::chrono::duration<double, std::ratio<86400>> oDays = eng::Now() - m_oAppInfo.LastFreeRewardTime();
  return oDays.count() >= 1.0;
}
