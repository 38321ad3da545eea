#pragma once
// Holds the framework's game record. Before any file is read the record is the
// first-run one: first start, vibration and notifications off, full volumes.
// Main thread only.
#include <string>

#include "framework/shell/base/CDataSingleton.h"
#include "framework/storage/CCommonGameInfo.h"

class CCommonGameInfoStorage : public CDataSingleton<CCommonGameInfoStorage> {
 public:
  CCommonGameInfo& GameInfo() { return m_oGameInfo; }

  CCommonGameInfo& LoadGameInfo();
  CCommonGameInfo& LoadGameInfo(const std::string& a_oFilePath);
  bool SaveGameInfo();
  bool SaveGameInfo(const std::string& a_oFilePath);

 private:
  friend class CDataSingleton<CCommonGameInfoStorage>;
  CCommonGameInfoStorage();

  CCommonGameInfo m_oGameInfo;
};
