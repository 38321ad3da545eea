#pragma once
// The one way scenes change: at once or in the background, single or additive,
// optionally behind the root scene manager's screen fade, with the activity
// indicator, or through the loading scene "01.LoadingScene" (whose manager then
// loads the real target).
//
// LoadScene: indicator (when asked), then the fade-in of the root scene manager
// (when asked and the loader's IsIgnoreAni is clear) and, once it has finished,
// the load step; without a fade the load step runs at once. The load step opens
// the target, or the loading scene with the target in its hand-over state.
//
// LoadSceneAsync: indicator (when asked); after `delay` seconds of game time
// either the loading scene (as above, after the fade) or the engine's background
// load with activation held back. Progress goes to the callback every 0.25 s as
// (operation, false) and once at the end as (operation, true); the first report
// at 0.9 or more allows activation, after the fade when one is asked for.
//
// UnloadSceneAsync: indicator (when asked); after `delay` the engine's unload,
// reported like a load. The indicator it showed closes when the unload ends.
//
// Fades, indicators and background loads run as routines of the loader's
// persistent node; the loader holds no state between calls. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "framework/shell/base/CSingleton.h"
#include "framework/shell/schedule/CTaskManager.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

class CSceneLoader : public CSingleton<CSceneLoader> {
 public:
  using AsyncCallback = CTaskManager::AsyncOperationCallback;
  static constexpr float DEF_DURATION = 0.15f;
  // The progress at which the engine has read a scene and waits for activation.
  static constexpr float ACTIVATION_PROGRESS = 0.9f;

  void LoadScene(const std::string& a_oName, bool a_bIsShowIndicator = false, bool a_bIsAni = true,
                 bool a_bIsUseLoadingScene = false, float a_fDuration = DEF_DURATION,
                 eng::LoadSceneMode a_eMode = eng::LoadSceneMode::Single);
  void LoadSceneAsync(const std::string& a_oName, AsyncCallback a_oCallback, float a_fDelay = 0.0f,
                      bool a_bIsShowIndicator = false, bool a_bIsAni = true, bool a_bIsUseLoadingScene = false,
                      float a_fDuration = DEF_DURATION, eng::LoadSceneMode a_eMode = eng::LoadSceneMode::Single);
  // LoadScene additive: never a fade, never the loading scene.
  void LoadAdditiveScene(const std::string& a_oName, bool a_bIsShowIndicator = false);
  void LoadAdditiveScenes(const std::vector<std::string>& a_oNames, bool a_bIsShowIndicator = false);
  void UnloadSceneAsync(const std::string& a_oName, AsyncCallback a_oCallback = nullptr, float a_fDelay = 0.0f,
                        bool a_bIsShowIndicator = false);

 private:
  bool IsFade(bool a_bIsAni) const { return a_bIsAni && !IsIgnoreAni; }
  // Runs a_oCallback after the root scene manager's fade-in (at once without one).
  void FadeIn(float a_fDuration, std::function<void()> a_oCallback);
  void DoLoadScene(const std::string& a_oName, bool a_bIsShowIndicator, bool a_bIsUseLoadingScene,
                   eng::LoadSceneMode a_eMode, AsyncCallback a_oCallback);
  eng::Routine LoadSceneAsyncRoutine(std::string a_oName, AsyncCallback a_oCallback, float a_fDelay,
                                     bool a_bIsShowIndicator, bool a_bIsAni, bool a_bIsUseLoadingScene,
                                     float a_fDuration, eng::LoadSceneMode a_eMode);
  eng::Routine UnloadSceneAsyncRoutine(std::string a_oName, AsyncCallback a_oCallback, float a_fDelay,
                                       bool a_bIsShowIndicator);
};
