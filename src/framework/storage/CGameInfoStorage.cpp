/*
 * Keeps one game record in memory and moves it to and from disk through CInfoStorageFunc. The
 * overloads without a path use the default game info path.
 */
#include "framework/storage/CGameInfoStorage.h"

#include "framework/shell/KCDefine.h"
#include "framework/storage/CInfoStorageFunc.h"
#include "platform/core/WallClock.h"

// The second time copies the first, which relies on m_oPrevFullscreenAdsTime being declared, and
// so initialised, earlier.
CGameInfoStorage::CGameInfoStorage() : m_oPrevFullscreenAdsTime(eng::Now()), m_oPrevResumeAdsTime(m_oPrevFullscreenAdsTime) {}
CGameInfo& CGameInfoStorage::LoadGameInfo() { return LoadGameInfo(KCDefine::U_DATA_P_GAME_INFO()); }
CGameInfo& CGameInfoStorage::LoadGameInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oGameInfo);
  return m_oGameInfo;
}
bool CGameInfoStorage::SaveGameInfo() { return SaveGameInfo(KCDefine::U_DATA_P_GAME_INFO()); }
bool CGameInfoStorage::SaveGameInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oGameInfo);
}
