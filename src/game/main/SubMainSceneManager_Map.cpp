// The stage map: pages of stage cells, the page buttons and text.
#include "game/main/SubMainSceneManager.h"

void SubMainSceneManager::Set_Stage_Info() {}
void SubMainSceneManager::Move_Page(bool) {}
void SubMainSceneManager::Check_Page() {}
void SubMainSceneManager::Page_Txt() {}
void SubMainSceneManager::Check_Stage_Aime() {}
CStageInfo* SubMainSceneManager::Find_Stage_Info(int) const { return nullptr; }
int SubMainSceneManager::Page_Count(int stages) { return stages < PAGE_STAGES ? 1 : stages / PAGE_STAGES; }
void SubMainSceneManager::Tap_Stage(int) {}
