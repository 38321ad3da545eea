#pragma once
// "01.IntroScene": the end of the chain; Setup (the game's) fades into the main scene.
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Routine.h"

class CIntroSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_INTRO; }

 protected:
  void Start() override;
  virtual void Setup() {}

 private:
  eng::Routine OnStart();
};
