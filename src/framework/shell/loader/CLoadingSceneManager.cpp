/*
 * Takes the target scene from the static hand-over fields when the loading scene starts and passes
 * it to CSceneLoader: as a background load if Callback is set, as a direct load otherwise.
 */
#include "framework/shell/loader/CLoadingSceneManager.h"

#include "framework/shell/KCDefine.h"

std::string CLoadingSceneManager::SceneName() const { return KCDefine::B_SCENE_NAME_LOADING; }

void CLoadingSceneManager::Start() {
  CSceneManager::Start();
  if (IsRootScene() && IsShowIndicator && Hooks().ShowIndicator) Hooks().ShowIndicator(true, true);
  CSceneLoader& oLoader = CSceneLoader::Inst();
  const bool bIsAdditive = LoadSceneMode == eng::LoadSceneMode::Additive;
  if (Callback) {
    eng::Handle<CLoadingSceneManager> oSelf(this);
    oLoader.LoadSceneAsync(
        NextSceneName,
        [oSelf, bIsAdditive](eng::AsyncOperation& a_oOperation, bool a_bIsComplete) {
          // In single mode this manager goes away with its scene when the target is activated,
          // hence the handle; Callback is static and still gets the last report.
          if (CLoadingSceneManager* pSelf = oSelf.Get()) pSelf->OnLoadSceneAsync(a_oOperation, a_bIsComplete);
          if (Callback) Callback(a_oOperation, a_bIsComplete);
          if (a_bIsComplete && bIsAdditive) CSceneLoader::Inst().UnloadSceneAsync(KCDefine::B_SCENE_NAME_LOADING);
        },
        0.0f, false, IsAni, false, FadeInAniDuration(), LoadSceneMode);
    return;
  }
  oLoader.LoadScene(NextSceneName, false, IsAni, false, FadeInAniDuration(), LoadSceneMode);
  if (bIsAdditive) oLoader.UnloadSceneAsync(KCDefine::B_SCENE_NAME_LOADING);
}
