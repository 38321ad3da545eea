#pragma once
// The framework's application record: system language, device id, install and
// last play times. The two times are members kept in their text keys as
// "yyyyMMdd HH:mm:ss" local time (written by OnBeforeSerialize, read back by
// OnAfterDeserialize), so a stored time keeps whole seconds only.
#include <string>

#include "framework/storage/CInfoRecordBase.h"
#include "platform/core/WallClock.h"

class CCommonAppInfo : public CCommonBaseInfo {
 public:
  static constexpr int DEF_LANGUAGE = 42;  // "Unknown"
  static inline const std::string KEY_LANGUAGE = "Language";
  static inline const std::string KEY_DEVICE_ID = "DeviceID";
  static inline const std::string KEY_INSTALL_TIME = "InstallTime";
  static inline const std::string KEY_LAST_PLAY_TIME = "LastPlayTime";

  // Both times start at now.
  CCommonAppInfo();

  int Language() const { return GetInt(KEY_LANGUAGE, DEF_LANGUAGE); }
  void SetLanguage(int a_nLanguage) { SetInt(KEY_LANGUAGE, a_nLanguage); }
  std::string DeviceID() const { return GetString(KEY_DEVICE_ID, "Unknown"); }
  void SetDeviceID(const std::string& a_oDeviceID) { SetString(KEY_DEVICE_ID, a_oDeviceID); }

  eng::SystemTime InstallTime() const { return m_oInstallTime; }
  void SetInstallTime(eng::SystemTime a_oTime) { m_oInstallTime = a_oTime; }
  eng::SystemTime LastPlayTime() const { return m_oLastPlayTime; }
  void SetLastPlayTime(eng::SystemTime a_oTime) { m_oLastPlayTime = a_oTime; }
  // A time point is the same instant in every zone; format it with gmtime for a UTC text.
  eng::SystemTime UTCInstallTime() const { return m_oInstallTime; }

  void OnBeforeSerialize() override;
  // A time text that is absent, empty or not in the pattern gives now.
  void OnAfterDeserialize() override;

 private:
  eng::SystemTime m_oInstallTime;
  eng::SystemTime m_oLastPlayTime;
};
