#pragma once
// The manager of the loading scene "01.LoadingScene": the scene loader stores the
// real target in the static hand-over state and opens this scene, whose manager
// then loads the target (in the background when a progress callback was handed
// over, at once otherwise). In additive mode the loading scene unloads itself
// once the target is in; in single mode the target replaces it. The hand-over
// state is overwritten by every load through this scene and never cleared.
// Main thread only.
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/loader/CSceneLoader.h"

class CLoadingSceneManager : public CSceneManager {
 public:
  // --- hand-over state ---
  static inline bool IsAni = false;
  static inline bool IsShowIndicator = false;
  static inline std::string NextSceneName;
  static inline eng::LoadSceneMode LoadSceneMode = eng::LoadSceneMode::Single;
  static inline CSceneLoader::AsyncCallback Callback;

  virtual float FadeInAniDuration() const { return 0.15f; }
  std::string SceneName() const override;

 protected:
  void Start() override;
  // Progress of the background load of the target.
  virtual void OnLoadSceneAsync(eng::AsyncOperation& a_oOperation, bool a_bIsComplete) = 0;
};
