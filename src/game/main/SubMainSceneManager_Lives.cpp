// Lives and the wall-clock refill countdown.
#include "game/main/SubMainSceneManager.h"

void SubMainSceneManager::In_Life() {}
void SubMainSceneManager::Check_Life() {}
void SubMainSceneManager::Minus_Life() {}
void SubMainSceneManager::Set_Life_Txt() {}
eng::Routine SubMainSceneManager::Co_Life() { co_return; }
