/*
 * Sets up the game's stored data after the base set-up; the calls matter for their effect and
 * order, with DataManager::Get_Data last.
 */
#include "game/startup/CSubInitSceneManager.h"

#include "framework/storage/CAppInfoStorage.h"
#include "framework/storage/CGameInfoStorage.h"
#include "framework/storage/CItemInfoTable.h"
#include "framework/storage/CUserInfoStorage.h"
#include "game/data/DataManager.h"

void CSubInitSceneManager::Setup() {
  CInitSceneManager::Setup();
  CItemInfoTable::Inst();
  CAppInfoStorage::Create();
  CUserInfoStorage::Create();
  CGameInfoStorage::Create();
  DataManager::Get_Data();
}
