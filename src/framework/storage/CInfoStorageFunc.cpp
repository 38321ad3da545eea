/*
 * Deals with an info file that exists but does not decode: copies it to a time-stamped name beside
 * it and logs the error. A process-wide set of paths limits this to one attempt per file until
 * ForgetBrokenFile removes the path.
 */
#include "framework/storage/CInfoStorageFunc.h"

#include <set>

#include "framework/storage/CDateTime.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace {
// Broken files already set aside since they were last written (process-wide,
// reset with the other services).
struct STSetAsideFiles {
  std::set<std::string> m_oFiles;
};
std::set<std::string>& SetAsideFiles() {
  return eng::ServiceInstance<STSetAsideFiles>("InfoStorageSetAsideFiles", [] { return new STSetAsideFiles(); })
      .m_oFiles;
}
}  // namespace

void CInfoStorageFunc::HandleBrokenFile(const std::string& a_oFilePath, const std::string& a_oError) {
  std::string oMessage = "cannot read the info file " + a_oFilePath + ": " + a_oError + "; the current record is kept";
  // insert().second is true only for a path not yet in the set. The path stays there even if the
  // copy fails, so the next failing load just logs.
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
