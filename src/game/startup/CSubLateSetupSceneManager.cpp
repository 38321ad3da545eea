#include "game/startup/CSubLateSetupSceneManager.h"

void CSubLateSetupSceneManager::Setup() { CLateSetupSceneManager::Setup(); }
