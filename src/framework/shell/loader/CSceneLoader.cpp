/*
 * Carries out scene changes in stages: the indicator, then an optional delay or screen fade, then
 * the engine load. LoadScene ends in DoLoadScene, which opens the target, or parks it in the
 * static fields of CLoadingSceneManager and opens the loading scene, whose manager calls this
 * loader again with the target. The asynchronous calls copy their arguments into a routine and
 * hand the wait to CTaskManager; for loads, the watcher built here also decides when the scene may
 * be activated.
 */
#include "framework/shell/loader/CSceneLoader.h"

#include <utility>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/loader/CLoadingSceneManager.h"
#include "platform/core/Log.h"

namespace {
void ShowIndicator() {
  if (CSceneManager::Hooks().ShowIndicator) CSceneManager::Hooks().ShowIndicator(true, true);
}
void CloseIndicator() {
  if (CSceneManager::Hooks().CloseIndicator) CSceneManager::Hooks().CloseIndicator();
}

// Must run before the loading scene opens, because its manager reads these fields in Start. The
// callback also picks the kind of load there: an empty one makes the manager load the target at
// once, a set one in the background.
void StoreHandOver(const std::string& a_oName, bool a_bIsShowIndicator, eng::LoadSceneMode a_eMode,
                   CSceneLoader::AsyncCallback a_oCallback) {
  CLoadingSceneManager::NextSceneName = a_oName;
  CLoadingSceneManager::IsShowIndicator = a_bIsShowIndicator;
  CLoadingSceneManager::LoadSceneMode = a_eMode;
  CLoadingSceneManager::Callback = std::move(a_oCallback);
}

void EngineLoad(const std::string& a_oName, eng::LoadSceneMode a_eMode) {
  eng::World* pWorld = eng::World::Current();
  if (pWorld == nullptr) return;
  pWorld->LoadScene(a_oName, a_eMode);  // logs a missing scene
}
}  // namespace

void CSceneLoader::FadeIn(float a_fDuration, std::function<void()> a_oCallback) {
  CSceneManager* pRoot = CSceneManager::RootSceneManager.Get();
  // Without a root scene manager there is no screen to fade, so the load goes on within this same
  // call.
  if (pRoot == nullptr) {
    a_oCallback();
    return;
  }
  pRoot->StartScreenFadeInAni([oCallback = std::move(a_oCallback)](eng::Node*) { oCallback(); }, a_fDuration);
}

void CSceneLoader::LoadScene(const std::string& a_oName, bool a_bIsShowIndicator, bool a_bIsAni,
                             bool a_bIsUseLoadingScene, float a_fDuration, eng::LoadSceneMode a_eMode) {
  if (a_bIsShowIndicator) ShowIndicator();
  if (IsFade(a_bIsAni)) {
    FadeIn(a_fDuration, [oName = a_oName, a_bIsShowIndicator, a_bIsUseLoadingScene, a_eMode] {
      CLoadingSceneManager::IsAni = true;
      // The fade takes time and its callback holds no pointer to the loader, so the loader is
      // looked up again; if it is gone by then, the load is dropped.
      if (CSceneLoader::IsCreated()) {
        CSceneLoader::Inst().DoLoadScene(oName, a_bIsShowIndicator, a_bIsUseLoadingScene, a_eMode, nullptr);
      }
    });
    return;
  }
  CLoadingSceneManager::IsAni = false;
  DoLoadScene(a_oName, a_bIsShowIndicator, a_bIsUseLoadingScene, a_eMode, nullptr);
}

void CSceneLoader::DoLoadScene(const std::string& a_oName, bool a_bIsShowIndicator, bool a_bIsUseLoadingScene,
                               eng::LoadSceneMode a_eMode, AsyncCallback a_oCallback) {
  if (a_bIsUseLoadingScene) {
    StoreHandOver(a_oName, a_bIsShowIndicator, a_eMode, std::move(a_oCallback));
    EngineLoad(KCDefine::B_SCENE_NAME_LOADING, a_eMode);
  } else {
    EngineLoad(a_oName, a_eMode);
  }
}

void CSceneLoader::LoadSceneAsync(const std::string& a_oName, AsyncCallback a_oCallback, float a_fDelay,
                                  bool a_bIsShowIndicator, bool a_bIsAni, bool a_bIsUseLoadingScene,
                                  float a_fDuration, eng::LoadSceneMode a_eMode) {
  if (a_bIsShowIndicator) ShowIndicator();
  StartRoutine(LoadSceneAsyncRoutine(a_oName, std::move(a_oCallback), a_fDelay, a_bIsShowIndicator, a_bIsAni,
                                     a_bIsUseLoadingScene, a_fDuration, a_eMode));
}

// The name and the callback are taken by value because the routine runs on after LoadSceneAsync
// has returned; references could dangle after the first wait.
eng::Routine CSceneLoader::LoadSceneAsyncRoutine(std::string a_oName, AsyncCallback a_oCallback, float a_fDelay,
                                                 bool a_bIsShowIndicator, bool a_bIsAni, bool a_bIsUseLoadingScene,
                                                 float a_fDuration, eng::LoadSceneMode a_eMode) {
  co_await eng::WaitSeconds(a_fDelay);
  if (a_bIsUseLoadingScene) {
    CLoadingSceneManager::IsAni = a_bIsAni;
    StoreHandOver(a_oName, a_bIsShowIndicator, a_eMode, std::move(a_oCallback));
    if (IsFade(a_bIsAni)) {
      FadeIn(a_fDuration, [a_eMode] { EngineLoad(KCDefine::B_SCENE_NAME_LOADING, a_eMode); });
    } else {
      EngineLoad(KCDefine::B_SCENE_NAME_LOADING, a_eMode);
    }
    co_return;
  }
  eng::World* pWorld = GetNode()->GetWorld();
  if (pWorld == nullptr || !pWorld->HasScene(a_oName)) {
    eng::LogError("CSceneLoader: no scene '" + a_oName + "' to load");
    co_return;
  }
  std::shared_ptr<eng::AsyncOperation> oOperation = pWorld->LoadSceneAsync(a_oName, a_eMode);
  if (oOperation == nullptr) co_return;
  // Held back before the watcher starts, so the new scene cannot come in until the watcher lets
  // it.
  oOperation->allowSceneActivation = false;

  // Activation is allowed once, at the first report at or past the read point.
  auto oIsAsked = std::make_shared<bool>(false);
  bool bIsFade = IsFade(a_bIsAni);
  eng::Handle<CSceneLoader> oSelf(this);
  // Runs for each report. The flag is shared because the lambda cannot change its own captures and
  // copies of it must agree. At progress 0.5 it only reports; at 0.89995 the sum is 0.90005, past
  // 0.9, and activation is asked for.
  auto oWatch = [oSelf, oIsAsked, oOperation, bIsFade, a_fDuration, oCallback = std::move(a_oCallback)](
                    eng::AsyncOperation& a_oOperation, bool a_bIsComplete) {
    if (oCallback) oCallback(a_oOperation, a_bIsComplete);
    // The engine's 0.9 is a float sum; a hair below still counts.
    if (*oIsAsked || a_oOperation.progress + 1e-4f < ACTIVATION_PROGRESS) return;
    *oIsAsked = true;
    // With the loader gone there is nobody to run the fade, so activation is allowed right here;
    // otherwise the load would stay held at the read point.
    if (!bIsFade || oSelf.Get() == nullptr) {
      a_oOperation.allowSceneActivation = true;
      return;
    }
    // The fade outlasts this report, so its callback keeps the operation alive through the shared
    // pointer.
    oSelf->FadeIn(a_fDuration, [oOperation] { oOperation->allowSceneActivation = true; });
  };
  CTaskManager& oTasks = CTaskManager::Inst();
  oTasks.StartRoutine(oTasks.WaitAsyncOperation(oOperation, std::move(oWatch)));
}

void CSceneLoader::LoadAdditiveScene(const std::string& a_oName, bool a_bIsShowIndicator) {
  LoadScene(a_oName, a_bIsShowIndicator, false, false, 0.0f, eng::LoadSceneMode::Additive);
}

void CSceneLoader::LoadAdditiveScenes(const std::vector<std::string>& a_oNames, bool a_bIsShowIndicator) {
  for (const std::string& oName : a_oNames) LoadAdditiveScene(oName, a_bIsShowIndicator);
}

void CSceneLoader::UnloadSceneAsync(const std::string& a_oName, AsyncCallback a_oCallback, float a_fDelay,
                                    bool a_bIsShowIndicator) {
  if (a_bIsShowIndicator) ShowIndicator();
  StartRoutine(UnloadSceneAsyncRoutine(a_oName, std::move(a_oCallback), a_fDelay, a_bIsShowIndicator));
}

eng::Routine CSceneLoader::UnloadSceneAsyncRoutine(std::string a_oName, AsyncCallback a_oCallback, float a_fDelay,
                                                   bool a_bIsShowIndicator) {
  co_await eng::WaitSeconds(a_fDelay);
  eng::World* pWorld = GetNode()->GetWorld();
  // A null world, a scene that is not loaded and an unload that yields no operation all end as
  // null and share the failure path below.
  std::shared_ptr<eng::AsyncOperation> oOperation =
      pWorld != nullptr && pWorld->GetSceneByName(a_oName) != nullptr ? pWorld->UnloadSceneAsync(a_oName) : nullptr;
  if (oOperation == nullptr) {
    eng::LogError("CSceneLoader: no loaded scene '" + a_oName + "' to unload");
    // No watcher runs on this path, so the indicator has to be closed here.
    if (a_bIsShowIndicator) CloseIndicator();
    co_return;
  }
  CTaskManager& oTasks = CTaskManager::Inst();
  oTasks.StartRoutine(oTasks.WaitAsyncOperation(
      oOperation, [oCallback = std::move(a_oCallback), a_bIsShowIndicator](eng::AsyncOperation& a_oOperation,
                                                                           bool a_bIsComplete) {
        // The indicator this unload showed goes with it.
        if (a_bIsComplete && a_bIsShowIndicator) CloseIndicator();
        // Comes after the close, so an indicator that the callback opens for its next step is not
        // closed by this unload.
        if (oCallback) oCallback(a_oOperation, a_bIsComplete);
      }));
}
