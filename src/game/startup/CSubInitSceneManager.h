#pragma once
// The game's init scene: after the framework's set-up, the item table, the
// game's info storages and the game records.
#include "framework/shell/startup/CInitSceneManager.h"

class CSubInitSceneManager : public CInitSceneManager {
 protected:
  void Setup() override;
};
