#pragma once
// The game's application record: when the free rewards were last reset. The
// time is a member kept in the text key "LastFreeRewardTime" ("yyyyMMdd
// HH:mm:ss", local time).
#include <string>

#include "framework/storage/CInfoRecordBase.h"
#include "platform/core/WallClock.h"

class CAppInfo : public CBaseInfo {
 public:
  static inline const std::string KEY_LAST_FREE_REWARD_TIME = "LastFreeRewardTime";

  // LastFreeRewardTime starts at now.
  CAppInfo();

  eng::SystemTime LastFreeRewardTime() const { return m_oLastFreeRewardTime; }
  void SetLastFreeRewardTime(eng::SystemTime a_oTime) { m_oLastFreeRewardTime = a_oTime; }

  void OnBeforeSerialize() override;
  // An absent, empty or unreadable text gives the start of yesterday.
  void OnAfterDeserialize() override;

 private:
  eng::SystemTime m_oLastFreeRewardTime;
};
