// Star gifts: the closed and open gift panels, the three boxes of the current
// set and the progress bar.
#include "game/main/SubMainSceneManager.h"

#include "game/data/DataManager.h"

int SubMainSceneManager::Star_Total() {
  int nTotal = 0;
  for (const Clear_Data& oClear : DataManager::Game_Data.clear_Datas) nTotal += oClear.m_star;
  return nTotal;
}
void SubMainSceneManager::Set_Gift() {}
void SubMainSceneManager::Set_Gift_Txt() {}
void SubMainSceneManager::Set_Gift_Slider() {}
void SubMainSceneManager::Gift_Popup(bool) {}
void SubMainSceneManager::Check_New() {}
