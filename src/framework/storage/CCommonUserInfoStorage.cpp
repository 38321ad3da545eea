/*
 * Loads and saves the single user record through CInfoStorageFunc and changes its coin count in
 * memory; AddNumCoins does not save, so the caller must.
 */
#include "framework/storage/CCommonUserInfoStorage.h"

#include "framework/shell/KCDefine.h"
#include "framework/storage/CInfoStorageFunc.h"

CCommonUserInfo& CCommonUserInfoStorage::LoadUserInfo() { return LoadUserInfo(KCDefine::U_DATA_P_COMMON_USER_INFO()); }
CCommonUserInfo& CCommonUserInfoStorage::LoadUserInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oUserInfo);
  return m_oUserInfo;
}
bool CCommonUserInfoStorage::SaveUserInfo() { return SaveUserInfo(KCDefine::U_DATA_P_COMMON_USER_INFO()); }
bool CCommonUserInfoStorage::SaveUserInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oUserInfo);
}
void CCommonUserInfoStorage::AddNumCoins(int a_nNumCoins) {
  // A negative amount spends coins: 100 plus -150 gives 0, not -50.
  m_oUserInfo.SetNumCoins(CInfoStorageFunc::ClampedSum(m_oUserInfo.NumCoins(), a_nNumCoins));
}
