#pragma once
// Holds the game's user record and its item counts. Main thread only.
#include <string>

#include "framework/shell/CSingleton.h"
#include "framework/storage/CUserInfo.h"

class CUserInfoStorage : public CSingleton<CUserInfoStorage> {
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
  friend class CSingleton<CUserInfoStorage>;
  CUserInfoStorage() = default;

  CUserInfo m_oUserInfo;
};
