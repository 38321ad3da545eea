#pragma once
// Holds the game's game record and, in memory only, when the last full-screen
// and resume ads closed (both start at the storage's creation). Main thread only.
#include <string>

#include "framework/shell/base/CDataSingleton.h"
#include "framework/storage/CGameInfo.h"
#include "platform/core/WallClock.h"

class CGameInfoStorage : public CDataSingleton<CGameInfoStorage> {
 public:
  CGameInfo& GameInfo() { return m_oGameInfo; }

  CGameInfo& LoadGameInfo();
  CGameInfo& LoadGameInfo(const std::string& a_oFilePath);
  bool SaveGameInfo();
  bool SaveGameInfo(const std::string& a_oFilePath);

  eng::SystemTime PrevFullscreenAdsTime() const { return m_oPrevFullscreenAdsTime; }
  void SetPrevFullscreenAdsTime(eng::SystemTime a_oTime) { m_oPrevFullscreenAdsTime = a_oTime; }
  eng::SystemTime PrevResumeAdsTime() const { return m_oPrevResumeAdsTime; }
  void SetPrevResumeAdsTime(eng::SystemTime a_oTime) { m_oPrevResumeAdsTime = a_oTime; }

 private:
  friend class CDataSingleton<CGameInfoStorage>;
  CGameInfoStorage();

  CGameInfo m_oGameInfo;
  eng::SystemTime m_oPrevFullscreenAdsTime;
  eng::SystemTime m_oPrevResumeAdsTime;
};
