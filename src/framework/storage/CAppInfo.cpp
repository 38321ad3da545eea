/*
 * Keeps the reset time as a member and converts it to and from the record's text only around
 * saving and loading.
 */
#include "framework/storage/CAppInfo.h"

#include "framework/storage/CDateTime.h"

CAppInfo::CAppInfo() : CBaseInfo(G_VERSION_INFO_RECORD), m_oLastFreeRewardTime(eng::Now()) {}

void CAppInfo::OnBeforeSerialize() { WriteTimeKey(KEY_LAST_FREE_REWARD_TIME, m_oLastFreeRewardTime); }

void CAppInfo::OnAfterDeserialize() {
  CBaseInfo::OnAfterDeserialize();
  auto oTime = ReadTimeKey("AppInfo", KEY_LAST_FREE_REWARD_TIME);
  // Loading on a Tuesday at 15:30 without a usable text gives Monday 00:00.
  m_oLastFreeRewardTime = oTime ? *oTime : CDateTime::StartOfYesterday(eng::Now());
}
