/*
 * Gives the record its starting times and converts both between members and text keys around
 * saving and loading.
 */
#include "framework/storage/CCommonAppInfo.h"

CCommonAppInfo::CCommonAppInfo()
    : CCommonBaseInfo(G_VERSION_INFO_RECORD), m_oInstallTime(eng::Now()), m_oLastPlayTime(m_oInstallTime) {}

void CCommonAppInfo::OnBeforeSerialize() {
  WriteTimeKey(KEY_INSTALL_TIME, m_oInstallTime);
  WriteTimeKey(KEY_LAST_PLAY_TIME, m_oLastPlayTime);
}

void CCommonAppInfo::OnAfterDeserialize() {
  CCommonBaseInfo::OnAfterDeserialize();
  // Read once, so two missing times get the same instant.
  eng::SystemTime oNow = eng::Now();
  m_oInstallTime = ReadTimeKey("CommonAppInfo", KEY_INSTALL_TIME).value_or(oNow);
  m_oLastPlayTime = ReadTimeKey("CommonAppInfo", KEY_LAST_PLAY_TIME).value_or(oNow);
}
