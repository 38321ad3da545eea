/*
 * Unloads the permission scene after a completed init, waits one step delay, then calls the
 * overridable Setup.
 */
#include "framework/shell/startup/CIntroSceneManager.h"

#include "framework/shell/startup/CStartupFunc.h"

void CIntroSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CIntroSceneManager::OnStart() {
  CStartupFunc::UnloadScene(KCDefine::B_SCENE_NAME_PERMISSION);
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  Setup();
}
