/*
 * Preloads shared resources in one routine, with a step delay before and after the loading, and
 * then announces and opens the set-up scene. Setup runs synchronously inside that routine, so the
 * set-up scene is not requested until the preload calls have returned.
 */
#include "framework/shell/startup/CStartSceneManager.h"

#include "framework/shell/resource/CResManager.h"
#include "framework/shell/startup/CStartupFunc.h"
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"

void CStartSceneManager::Awake() {
  // Filled here and read only later in Setup, so a subclass can change the list after calling this
  // Awake.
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

namespace {
// A folder the content does not have is nothing to preload (not an error).
bool HasAssetFolder(const std::string& a_oFolder) {
  // With an error code the check returns false for a missing or unreadable path instead of
  // throwing.
  std::error_code oError;
  return std::filesystem::is_directory(eng::fs::Join(eng::AppFacts::Instance().assetsPath, a_oFolder), oError);
}
}  // namespace

void CStartSceneManager::Setup() {
  CResManager& oRes = CResManager::Inst();
  for (const std::string& oPath : SpriteAtlasList) oRes.LoadSpriteAtlas(oPath);
  for (const std::string& oFolder : PRELOAD_OBJ_FOLDERS) {
    if (HasAssetFolder(oFolder)) oRes.LoadReses<STObjTemplate>(oFolder);
  }
  if (HasAssetFolder(PRELOAD_SND_FOLDER)) oRes.LoadReses<eng::AudioClip>(PRELOAD_SND_FOLDER);
}
