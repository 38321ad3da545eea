#pragma once
// The game's user record: changes, free reward count and the item counts. The
// item map is a member of its own and is written to the file after the four maps.
#include <string>

#include "framework/storage/CInfoRecordBase.h"
#include "framework/storage/EItemKinds.h"

using CItemCountMap = COrderedMap<EItemKinds, std::int32_t>;

class CUserInfo : public CBaseInfo {
 public:
  static inline const std::string KEY_NUM_CHANGES = "NumChanges";
  static inline const std::string KEY_FREE_REWARD_TIMES = "FreeRewardTimes";

  CUserInfo() : CBaseInfo(G_VERSION_INFO_RECORD) {}

  int NumChanges() const { return GetInt(KEY_NUM_CHANGES, 0); }
  void SetNumChanges(int a_nValue) { SetInt(KEY_NUM_CHANGES, a_nValue); }
  int FreeRewardTimes() const { return GetInt(KEY_FREE_REWARD_TIMES, 0); }
  void SetFreeRewardTimes(int a_nValue) { SetInt(KEY_FREE_REWARD_TIMES, a_nValue); }

  CItemCountMap m_oNumItemsList;
};
