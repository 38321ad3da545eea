// The five storages whose load and save are the shared steps alone.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "framework/shell/KCDefine.h"
#include "framework/storage/CAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"
#include "framework/storage/CCommonUserInfoStorage.h"
#include "framework/storage/CDateTime.h"
#include "framework/storage/CGameInfoStorage.h"
#include "framework/storage/CInfoStorageFunc.h"
#include "framework/storage/CUserInfoStorage.h"

namespace {

// Adds the delta and pins the result to 0 .. INT32_MAX: 5 and -8 give 0, while 2147483647 and 1
// give 2147483647.
int ClampedSum(int a_nValue, int a_nDelta) {
  // The sum is taken in 64 bits because an int addition could overflow, which is undefined
  // behaviour, before the clamp sees the value.
  std::int64_t nSum = static_cast<std::int64_t>(a_nValue) + a_nDelta;
  return static_cast<int>(std::clamp<std::int64_t>(nSum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// --- CCommonUserInfoStorage ---------------------------------------------------
CCommonUserInfo& CCommonUserInfoStorage::LoadUserInfo() { return LoadUserInfo(KCDefine::U_DATA_P_COMMON_USER_INFO()); }
CCommonUserInfo& CCommonUserInfoStorage::LoadUserInfo(const std::string& a_oFilePath) {
  // The load result is dropped, so the caller gets the same member whether it was replaced from
  // the file or left as it was.
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oUserInfo);
  return m_oUserInfo;
}
bool CCommonUserInfoStorage::SaveUserInfo() { return SaveUserInfo(KCDefine::U_DATA_P_COMMON_USER_INFO()); }
bool CCommonUserInfoStorage::SaveUserInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oUserInfo);
}
// A negative count takes coins away and stops at 0. The change stays in memory until the record is
// saved.
void CCommonUserInfoStorage::AddNumCoins(int a_nNumCoins) {
  m_oUserInfo.SetNumCoins(ClampedSum(m_oUserInfo.NumCoins(), a_nNumCoins));
}

// --- CCommonGameInfoStorage ---------------------------------------------------
CCommonGameInfoStorage::CCommonGameInfoStorage() {
  // These values hold until a file is loaded. A successful load assigns the whole record, so they
  // are not merged in for keys the file lacks.
  m_oGameInfo.SetIsFirstStart(true);
  m_oGameInfo.SetIsDisableVibrate(true);
  m_oGameInfo.SetIsDisableNoti(true);
  m_oGameInfo.SetBGSndVolume(1.0f);
  m_oGameInfo.SetFXSndsVolume(1.0f);
}
CCommonGameInfo& CCommonGameInfoStorage::LoadGameInfo() { return LoadGameInfo(KCDefine::U_DATA_P_COMMON_GAME_INFO()); }
CCommonGameInfo& CCommonGameInfoStorage::LoadGameInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oGameInfo);
  return m_oGameInfo;
}
bool CCommonGameInfoStorage::SaveGameInfo() { return SaveGameInfo(KCDefine::U_DATA_P_COMMON_GAME_INFO()); }
bool CCommonGameInfoStorage::SaveGameInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oGameInfo);
}

// --- CAppInfoStorage ------------------------------------------------------------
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
// Measures elapsed time, not calendar dates: from 23:00 to 01:00 the next day is 2 hours, about
// 0.083 days, so the answer is false. A new record starts at the beginning of yesterday, so it
// normally qualifies at once.
bool CAppInfoStorage::IsEnableResetFreeRewardTimes() const {
  // The period is 86400 seconds with a double count, so the conversion keeps the fraction: 36
  // hours gives 1.5.
  std::chrono::duration<double, std::ratio<86400>> oDays = eng::Now() - m_oAppInfo.LastFreeRewardTime();
  return oDays.count() >= 1.0;
}

// --- CUserInfoStorage -------------------------------------------------------------
CUserInfo& CUserInfoStorage::LoadUserInfo() { return LoadUserInfo(KCDefine::U_DATA_P_USER_INFO()); }
CUserInfo& CUserInfoStorage::LoadUserInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oUserInfo);
  return m_oUserInfo;
}
bool CUserInfoStorage::SaveUserInfo() { return SaveUserInfo(KCDefine::U_DATA_P_USER_INFO()); }
bool CUserInfoStorage::SaveUserInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oUserInfo);
}
// A kind without an entry counts as 0, and asking for it does not add one.
int CUserInfoStorage::GetNumItems(EItemKinds a_eItemKinds) const {
  return m_oUserInfo.m_oNumItemsList.Get(a_eItemKinds, 0);
}
// Reads the count, clamps the sum and writes it back: with 3 held, adding -5 stores 0 rather than
// removing the entry.
void CUserInfoStorage::AddNumItems(EItemKinds a_eItemKinds, int a_nNumItems) {
  m_oUserInfo.m_oNumItemsList.Set(a_eItemKinds, ClampedSum(GetNumItems(a_eItemKinds), a_nNumItems));
}

// --- CGameInfoStorage ---------------------------------------------------------------
CGameInfoStorage::CGameInfoStorage() : m_oPrevFullscreenAdsTime(eng::Now()), m_oPrevResumeAdsTime(m_oPrevFullscreenAdsTime) {}
CGameInfo& CGameInfoStorage::LoadGameInfo() { return LoadGameInfo(KCDefine::U_DATA_P_GAME_INFO()); }
// A successful load replaces the whole CGameInfo, so counts held in its memory-only item map are
// lost. The two ad times belong to the storage, not the record, and keep their values.
CGameInfo& CGameInfoStorage::LoadGameInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oGameInfo);
  return m_oGameInfo;
}
bool CGameInfoStorage::SaveGameInfo() { return SaveGameInfo(KCDefine::U_DATA_P_GAME_INFO()); }
bool CGameInfoStorage::SaveGameInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oGameInfo);
}
