#pragma once
// The game's event log: unless this device is a registered test device, an
// event goes to the analytics manager (values as texts) and to the social
// manager. Main thread only.
#include <map>
#include <optional>
#include <string>

namespace LogFunc {

void SendLog(const std::string& a_oName, const std::map<std::string, std::string>& a_oDataList = {},
             std::optional<double> a_oValue = std::nullopt);

}  // namespace LogFunc
