#pragma once
// Test devices: the ids the ads SDK treats as test devices, and the
// advertising ids of test devices (copied into CCommonAppInfoStorage).
#include <string>
#include <vector>

#include "framework/shell/base/CScriptableObj.h"

struct STDeviceInfo {
  std::vector<std::string> m_oiOSAdmobIDList;
  std::vector<std::string> m_oAndroidAdmobIDList;
};

struct STDeviceConfig {
  std::vector<std::string> m_oiOSAdsIDList;
  std::vector<std::string> m_oAndroidAdsIDList;
};

class CDeviceInfoTable : public CScriptableObj<CDeviceInfoTable> {
 public:
  static constexpr const char* DEF_FILE_PATH = "Scriptables/Global/G_DeviceInfoTable";

  const STDeviceInfo& DeviceInfo() const { return m_stDeviceInfo; }
  const STDeviceConfig& DeviceConfig() const { return m_stDeviceConfig; }

  STDeviceInfo m_stDeviceInfo;
  STDeviceConfig m_stDeviceConfig;

 protected:
  void LoadFields(CAssetFieldReader& a_oReader) override;

 private:
  friend class CScriptableObj<CDeviceInfoTable>;
  CDeviceInfoTable() = default;
};
