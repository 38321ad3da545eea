/*
 * Waits one step delay after Start, then hands control to ShowSplash, provided IsInit is set.
 */
#include "framework/shell/startup/CSplashSceneManager.h"

#include "framework/shell/startup/CStartupFunc.h"

void CSplashSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CSplashSceneManager::OnStart() {
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  ShowSplash();
}
