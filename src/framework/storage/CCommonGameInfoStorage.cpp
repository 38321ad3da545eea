/*
 * Starts with a first-run game record, then loads and saves that same object through
 * CInfoStorageFunc, at the default path or a given one.
 */
#include "framework/storage/CCommonGameInfoStorage.h"

#include "framework/shell/KCDefine.h"
#include "framework/storage/CInfoStorageFunc.h"

CCommonGameInfoStorage::CCommonGameInfoStorage() {
  // These five are set because their getters would otherwise fall back to false or 0. Consent,
  // tutorial and mute flags keep those fallbacks.
  m_oGameInfo.SetIsFirstStart(true);
  m_oGameInfo.SetIsDisableVibrate(true);
  m_oGameInfo.SetIsDisableNoti(true);
  m_oGameInfo.SetBGSndVolume(1.0f);
  m_oGameInfo.SetFXSndsVolume(1.0f);
}
CCommonGameInfo& CCommonGameInfoStorage::LoadGameInfo() { return LoadGameInfo(KCDefine::U_DATA_P_COMMON_GAME_INFO()); }
CCommonGameInfo& CCommonGameInfoStorage::LoadGameInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oGameInfo);
  return m_oGameInfo;
}
bool CCommonGameInfoStorage::SaveGameInfo() { return SaveGameInfo(KCDefine::U_DATA_P_COMMON_GAME_INFO()); }
bool CCommonGameInfoStorage::SaveGameInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oGameInfo);
}
