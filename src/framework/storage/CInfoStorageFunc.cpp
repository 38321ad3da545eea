#include "framework/storage/CInfoStorageFunc.h"

#include <set>

#include "framework/storage/CDateTime.h"
#include "platform/core/Log.h"

namespace {
// Broken files already set aside since they were last written.
std::set<std::string>& SetAsideFiles() {
  static std::set<std::string> oFiles;
  return oFiles;
}
}  // namespace

void CInfoStorageFunc::HandleBrokenFile(const std::string& a_oFilePath, const std::string& a_oError) {
  std::string oMessage = "cannot read the info file " + a_oFilePath + ": " + a_oError + "; the current record is kept";
  if (SetAsideFiles().insert(a_oFilePath).second) {
    std::string oCopyPath = a_oFilePath + CDateTime::Format(eng::Now(), ".broken-%Y%m%d-%H%M%S");
    if (eng::fs::Copy(a_oFilePath, oCopyPath)) {
      oMessage += " and the file is copied to " + oCopyPath;
    } else {
      oMessage += " (copying it aside failed)";
    }
  }
  eng::LogError(oMessage + "; the next save replaces it");
}

void CInfoStorageFunc::ForgetBrokenFile(const std::string& a_oFilePath) { SetAsideFiles().erase(a_oFilePath); }
