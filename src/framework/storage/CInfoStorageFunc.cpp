#include "framework/storage/CInfoStorageFunc.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Services.h"

void CInfoStorageFunc::HandleBrokenFile(const std::string& a_oFilePath, const std::string& a_oError) {
  std::string oMessage = "cannot read the info file " + a_oFilePath + ": " + a_oError + "; the current record is kept";
  std::string oAsidePath = eng::fs::SetAside(a_oFilePath);
  if (oAsidePath.empty()) {
    oMessage += " (setting the file aside failed; the next save replaces it)";
  } else {
    oMessage += " and the file is set aside as " + oAsidePath;
  }
  eng::LogError(oMessage);
}

int CInfoStorageFunc::ClampedSum(int a_nValue, int a_nDelta) {
  std::int64_t nSum = static_cast<std::int64_t>(a_nValue) + a_nDelta;
  return static_cast<int>(std::clamp<std::int64_t>(nSum, 0, std::numeric_limits<std::int32_t>::max()));
}
