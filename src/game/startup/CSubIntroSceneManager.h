#pragma once
// The game's intro: fades into the main scene.
#include "framework/shell/startup/CIntroSceneManager.h"

class CSubIntroSceneManager : public CIntroSceneManager {
 public:
  static constexpr float MAIN_SCENE_FADE_DURATION = 0.15f;

 protected:
  void Setup() override;
};
