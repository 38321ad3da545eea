#pragma once
// Holds the game's user record and its item counts. Main thread only.
#include <string>

#include "framework/shell/base/CDataSingleton.h"
#include "framework/storage/CUserInfo.h"

class CUserInfoStorage : public CDataSingleton<CUserInfoStorage> {
 public:
  CUserInfo& UserInfo() { return m_oUserInfo; }

  CUserInfo& LoadUserInfo();
  CUserInfo& LoadUserInfo(const std::string& a_oFilePath);
  bool SaveUserInfo();
  bool SaveUserInfo(const std::string& a_oFilePath);

  // The count of the kind, 0 when absent.
  int GetNumItems(EItemKinds a_eItemKinds) const;
  // count + a_nNumItems, clamped to 0..2147483647.
  void AddNumItems(EItemKinds a_eItemKinds, int a_nNumItems);

 private:
  friend class CDataSingleton<CUserInfoStorage>;
  CUserInfoStorage() = default;

  CUserInfo m_oUserInfo;
};
