/*
 * Passes one event to both managers; the optional number goes only to the social one, and events
 * sent before the analytics session has started are dropped on that side.
 */
#include "framework/services/analytics/LogFunc.h"

#include "framework/services/analytics/CFlurryManager.h"
#include "framework/services/social/CFacebookManager.h"
#include "framework/storage/CCommonAppInfoStorage.h"

namespace LogFunc {

void SendLog(const std::string& a_oName, const std::map<std::string, std::string>& a_oDataList,
             std::optional<double> a_oValue) {
  if (CCommonAppInfoStorage::Inst().IsTestDevice()) return;
  CFlurryManager::Inst().SendLog(a_oName, a_oDataList);
  CFacebookManager::Inst().SendLog(a_oName, a_oDataList, a_oValue);
}

}  // namespace LogFunc
