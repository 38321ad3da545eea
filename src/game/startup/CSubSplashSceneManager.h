#pragma once
// The game's splash: the logo "LogoImg" (hidden until shown), then, 2 s later,
// the start scene.
#include "framework/shell/startup/CSplashSceneManager.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"

class CSubSplashSceneManager : public CSplashSceneManager {
 public:
  static constexpr float SPLASH_DURATION = 2.0f;
  eng::Handle<eng::Image> m_oSplashImg;

 protected:
  void Awake() override;
  void ShowSplash() override;

 private:
  eng::Routine LoadStartScene();
};
