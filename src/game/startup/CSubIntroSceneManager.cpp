/*
 * Finishes the base set-up first, then logs the step and requests the main scene, which replaces
 * this one (Single mode).
 */
#include "game/startup/CSubIntroSceneManager.h"

#include "framework/shell/loader/CSceneLoader.h"
#include "framework/shell/startup/CStartupFunc.h"

void CSubIntroSceneManager::Setup() {
  CIntroSceneManager::Setup();
  CStartupFunc::LogStep(KCDefine::B_SCENE_NAME_MAIN);
  CSceneLoader::Inst().LoadScene(KCDefine::B_SCENE_NAME_MAIN, false, true, false, MAIN_SCENE_FADE_DURATION,
                                 eng::LoadSceneMode::Single);
}
