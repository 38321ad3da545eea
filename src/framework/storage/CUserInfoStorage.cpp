/*
 * Keeps one user record in memory and has CInfoStorageFunc load and save it; the overloads without
 * a path use the default one.
 */
#include "framework/storage/CUserInfoStorage.h"

#include "framework/shell/KCDefine.h"
#include "framework/storage/CInfoStorageFunc.h"

CUserInfo& CUserInfoStorage::LoadUserInfo() { return LoadUserInfo(KCDefine::U_DATA_P_USER_INFO()); }
CUserInfo& CUserInfoStorage::LoadUserInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oUserInfo);
  return m_oUserInfo;
}
bool CUserInfoStorage::SaveUserInfo() { return SaveUserInfo(KCDefine::U_DATA_P_USER_INFO()); }
bool CUserInfoStorage::SaveUserInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oUserInfo);
}
int CUserInfoStorage::GetNumItems(EItemKinds a_eItemKinds) const {
  return m_oUserInfo.m_oNumItemsList.Get(a_eItemKinds, 0);
}
void CUserInfoStorage::AddNumItems(EItemKinds a_eItemKinds, int a_nNumItems) {
  // An absent kind counts as 0, so adding 5 stores 5. Negative amounts take items away, and the
  // clamp makes 3 plus -5 store 0.
  m_oUserInfo.m_oNumItemsList.Set(a_eItemKinds, CInfoStorageFunc::ClampedSum(GetNumItems(a_eItemKinds), a_nNumItems));
}
