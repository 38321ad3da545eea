/*
 * Declares the single in-memory owner of the user record, with file access and a clamped coin
 * update.
 */
#pragma once
// Holds the framework's user record. Main thread only.
#include <string>

#include "framework/shell/base/CDataSingleton.h"
#include "framework/storage/CCommonUserInfo.h"

class CCommonUserInfoStorage : public CDataSingleton<CCommonUserInfoStorage> {
 public:
  // A mutable reference: SetNumCoins called through it bypasses the clamping in AddNumCoins.
  CCommonUserInfo& UserInfo() { return m_oUserInfo; }

  CCommonUserInfo& LoadUserInfo();
  CCommonUserInfo& LoadUserInfo(const std::string& a_oFilePath);
  bool SaveUserInfo();
  bool SaveUserInfo(const std::string& a_oFilePath);

  // NumCoins + a_nNumCoins, clamped to 0..2147483647.
  void AddNumCoins(int a_nNumCoins);

 private:
  friend class CDataSingleton<CCommonUserInfoStorage>;
  // Private, so creation goes through the befriended base.
  CCommonUserInfoStorage() = default;

  CCommonUserInfo m_oUserInfo;
};
