#include "game/startup/CSubIntroSceneManager.h"

#include "framework/shell/loader/CSceneLoader.h"

void CSubIntroSceneManager::Setup() {
  CIntroSceneManager::Setup();
  CSceneLoader::Inst().LoadScene(KCDefine::B_SCENE_NAME_MAIN, false, true, false, MAIN_SCENE_FADE_DURATION,
                                 eng::LoadSceneMode::Single);
}
