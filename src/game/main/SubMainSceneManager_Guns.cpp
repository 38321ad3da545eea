// Gun slots of the game panel, the first-person player models and the display
// models of the main screen.
#include "game/main/SubMainSceneManager.h"

void SubMainSceneManager::Find_Play_Refs() {}
void SubMainSceneManager::Set_Game_Gun_Slot() {}
void SubMainSceneManager::Set_Game_Gun_Slot_Check() {}
void SubMainSceneManager::Change_Player(EGun, int, bool) {}
void SubMainSceneManager::Scroll_Game_Gun(bool) {}
void SubMainSceneManager::Change_Model(EGun, int) {}
