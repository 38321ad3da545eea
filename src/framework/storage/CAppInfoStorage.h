#pragma once
// Holds the game's application record; before any file is read its free-reward
// time is the start of yesterday. Main thread only.
#include <string>

#include "framework/shell/base/CDataSingleton.h"
#include "framework/storage/CAppInfo.h"

class CAppInfoStorage : public CDataSingleton<CAppInfoStorage> {
 public:
  CAppInfo& AppInfo() { return m_oAppInfo; }

  CAppInfo& LoadAppInfo();
  CAppInfo& LoadAppInfo(const std::string& a_oFilePath);
  bool SaveAppInfo();
  bool SaveAppInfo(const std::string& a_oFilePath);

  // At least one day (as a real number of days) since LastFreeRewardTime.
  bool IsEnableResetFreeRewardTimes() const;

 private:
  friend class CDataSingleton<CAppInfoStorage>;
  CAppInfoStorage();

  CAppInfo m_oAppInfo;
};
