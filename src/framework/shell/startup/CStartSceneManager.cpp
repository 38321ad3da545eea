#include "framework/shell/startup/CStartSceneManager.h"

#include "framework/shell/resource/CResManager.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "platform/audio/AudioClip.h"

void CStartSceneManager::Awake() {
  SpriteAtlasList = {KCDefine::U_ATLAS_P_G_01, KCDefine::U_ATLAS_P_G_UI};
  CSceneManager::Awake();
}

void CStartSceneManager::Start() {
  CSceneManager::Start();
  if (IsInit) StartRoutine(OnStart());
}

eng::Routine CStartSceneManager::OnStart() {
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  Setup();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent::LOAD_SETUP_SCENE);
  CStartupFunc::LoadAdditiveScene(KCDefine::B_SCENE_NAME_SETUP);
}

void CStartSceneManager::Setup() {
  CResManager& oRes = CResManager::Inst();
  for (const std::string& oPath : SpriteAtlasList) oRes.LoadSpriteAtlas(oPath);
  for (const std::string& oFolder : PRELOAD_OBJ_FOLDERS) oRes.LoadReses<STObjTemplate>(oFolder);
  oRes.LoadReses<eng::AudioClip>(PRELOAD_SND_FOLDER);
}
