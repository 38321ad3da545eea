#pragma once
// "01.StartScene": the root scene for the rest of start-up. It caches the sprite
// atlases, preloads the game's templates and sounds, then opens the set-up scene
// on top of itself. It hears the chain's progress (OnReceiveStartSceneEvent),
// which the game turns into the loading gauge.
#include <string>
#include <vector>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/startup/EStartSceneEvent.h"
#include "platform/core/Routine.h"

class CStartSceneManager : public CSceneManager {
 public:
  static inline const std::vector<std::string> PRELOAD_OBJ_FOLDERS{"Prefabs/Game", "Prefabs/Object"};
  static inline const std::string PRELOAD_SND_FOLDER = "Sounds";

  std::vector<std::string> SpriteAtlasList;

  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_START; }
  virtual void OnReceiveStartSceneEvent(EStartSceneEvent a_eEvent) = 0;

 protected:
  void Awake() override;
  void Start() override;
  // Base: the atlases into the cache, the templates and sounds preloaded.
  virtual void Setup();

 private:
  eng::Routine OnStart();
};
