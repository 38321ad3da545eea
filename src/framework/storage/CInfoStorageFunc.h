#pragma once
// Load and save steps shared by the six info storages.
//
// Load: no file keeps the current record (first run). A file that exists but
// cannot be decoded also keeps it: the error is logged with the file's path and
// the file is set aside (eng::fs::SetAside, "<file>.broken-<yyyyMMdd-HHmmss>"),
// so the next load is a first run and the next save writes a new file. Otherwise
// the decoded record replaces the current one in place (references to it stay
// valid).
// Save: the whole record, written atomically, folder created, no backup.
// Main thread only.
#include <string>

#include "framework/shell/CFunc.h"
#include "platform/core/FileSystem.h"

class CInfoStorageFunc {
 public:
  // True when the record was replaced from the file.
  template <typename T>
  static bool LoadInfo(const std::string& a_oFilePath, T& a_tRecord) {
    if (!eng::fs::Exists(a_oFilePath)) return false;
    std::string oError;
    auto pRecord = CFunc::ReadMsgPackObj<T>(a_oFilePath, &oError);
    if (pRecord == nullptr) {
      HandleBrokenFile(a_oFilePath, oError.empty() ? "it holds no record (nil)" : oError);
      return false;
    }
    a_tRecord = std::move(*pRecord);
    return true;
  }

  // a + delta kept within 0 .. INT32_MAX (coin and item counts).
  static int ClampedSum(int a_nValue, int a_nDelta);

  template <typename T>
  static bool SaveInfo(const std::string& a_oFilePath, T& a_tRecord) {
    return CFunc::WriteMsgPackObj(a_oFilePath, a_tRecord, false);
  }

 private:
  static void HandleBrokenFile(const std::string& a_oFilePath, const std::string& a_oError);
};
