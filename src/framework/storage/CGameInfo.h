#pragma once
// The game's game record. Its item map lives in memory only: it is not part of
// the file, so it is empty after every load.
#include "framework/storage/CInfoRecordBase.h"
#include "framework/storage/EItemKinds.h"

class CGameInfo : public CBaseInfo {
 public:
  CGameInfo() : CBaseInfo(G_VERSION_INFO_RECORD) {}

  COrderedMap<EItemKinds, std::int32_t> m_oNumItemsList;
};
