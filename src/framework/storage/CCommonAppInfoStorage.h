#pragma once
// Holds the framework's application record and the run-time device facts that
// are not stored: tracking, advertising id, store version, country, device type
// and the test-device lists.
//
// SetupAdsID and SetupStoreVersion answer later. The advertising-id service
// answers on its own thread and the storage hands the result to the main thread
// through the poster it was given; the store-version reply arrives on the main
// thread through the device bridge. Main thread only, apart from the poster.
#include <functional>
#include <string>
#include <string_view>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/base/CDataSingleton.h"
#include "framework/storage/CCommonAppInfo.h"
#include "framework/storage/CDeviceInfoTable.h"
#include "framework/storage/CProjInfoTable.h"

enum class EDeviceType : int { NONE = -1, PHONE = 0, TABLET = 1, MAX_VALUE = 2 };

// Queues a callback (under a key) to run on the main thread. Called from other
// threads, so it must be thread-safe; the schedule manager's AddCallback is one.
using CMainThreadPoster = std::function<void(const std::string& a_oKey, std::function<void()> a_oCallback)>;

class CCommonAppInfoStorage : public CDataSingleton<CCommonAppInfoStorage> {
 public:
  static constexpr float STORE_VERSION_TIMEOUT = 30.0f;
  static constexpr const char* KEY_SETUP_ADS_ID_CALLBACK = "CommonAppInfoStorageSetupAdsIDCallback";

  CCommonAppInfo& AppInfo() { return m_oAppInfo; }

  CCommonAppInfo& LoadAppInfo();
  CCommonAppInfo& LoadAppInfo(const std::string& a_oFilePath);
  bool SaveAppInfo();
  bool SaveAppInfo(const std::string& a_oFilePath);

  // The upper-cased code is an EU country code or "KR".
  bool IsNeedAgree(std::string_view a_oCountryCode) const;
  // False until the advertising id is set up.
  bool IsTestDevice() const;
  // "TestDevice" or an entry of DeviceConfig's Android list (exact match).
  bool IsTestDevice(const std::string& a_oAdsID) const;
  // TABLET when the screen's diagonal is above 7 inches and its sides' ratio below 2.
  void SetupDeviceType();
  // Asks for the advertising id; a reply without error sets IsSetupAdsID, AdsID
  // and IsEnableTracking when a_oPoster's callback runs on the main thread.
  void SetupAdsID(const CMainThreadPoster& a_oPoster);
  // The same through the schedule manager's AddCallback (the app's poster).
  void SetupAdsID();
  // Asks the store for its version of the app through the device bridge.
  void SetupStoreVersion(CDeviceMsgSender& a_oSender);

  // The project's build number is below a_nBuildNumber.
  bool IsNeedUpdateByBuildNumber(int a_nBuildNumber) const;
  // a_oVersion is a greater dotted version than the project's; false when
  // either is not a dotted version of 1 to 4 numbers.
  bool IsNeedUpdateByBuildVersion(const std::string& a_oVersion) const;
  bool IsNeedUpdate(const STBuildVersion& a_stBuildVersion) const;
  // The store's version (when received and valid) is greater than the project's.
  bool IsNeedUpdate() const;

  bool IsEnableTracking() const { return m_bIsEnableTracking; }
  bool IsValidStoreVersion() const { return m_bIsValidStoreVersion; }
  bool IsSetupAdsID() const { return m_bIsSetupAdsID; }
  bool IsSetupStoreVersion() const { return m_bIsSetupStoreVersion; }
  const std::string& CountryCode() const { return m_oCountryCode; }
  void SetCountryCode(const std::string& a_oCountryCode) { m_oCountryCode = a_oCountryCode; }
  const std::string& AdsID() const { return m_oAdsID; }
  const std::string& Platform() const { return m_oPlatform; }
  const std::string& StoreVersion() const { return m_oStoreVersion; }
  EDeviceType DeviceType() const { return m_eDeviceType; }
  const STDeviceConfig& DeviceConfig() const { return m_stDeviceConfig; }
  void SetDeviceConfig(const STDeviceConfig& a_stDeviceConfig) { m_stDeviceConfig = a_stDeviceConfig; }

 private:
  friend class CDataSingleton<CCommonAppInfoStorage>;
  CCommonAppInfoStorage() = default;

  void OnReceiveStoreVersion(const std::string& a_oMsg);

  CCommonAppInfo m_oAppInfo;
  bool m_bIsEnableTracking = false;
  bool m_bIsValidStoreVersion = false;
  bool m_bIsSetupAdsID = false;
  bool m_bIsSetupStoreVersion = false;
  std::string m_oCountryCode;
  std::string m_oAdsID;
  std::string m_oPlatform = "Google";
  std::string m_oStoreVersion;
  EDeviceType m_eDeviceType = EDeviceType::NONE;
  STDeviceConfig m_stDeviceConfig;
};
