#pragma once
// The framework scene manager of the main scene "01.MainScene": the scene name and
// the framework's per-scene steps. The game's work is in SubMainSceneManager.
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "game/data/KDefine.h"

class MainSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return KDefine::B_SCENE_NAME_MAIN; }
};
