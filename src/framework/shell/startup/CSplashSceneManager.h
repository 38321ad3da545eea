#pragma once
// "01.SplashScene": the logo on the splash colour; ShowSplash (the game's) shows
// it and moves on to the start scene.
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Routine.h"

class CSplashSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_SPLASH; }
  glm::vec4 ClearColor() const override { return KCDefine::SS_COLOR_SPLASH_SM_BG; }

 protected:
  void Start() override;
  virtual void ShowSplash() = 0;

 private:
  eng::Routine OnStart();
};
