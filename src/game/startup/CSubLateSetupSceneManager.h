#pragma once
// The game's late set-up: the ads manager's enable switches.
#include "framework/shell/startup/CLateSetupSceneManager.h"

class CSubLateSetupSceneManager : public CLateSetupSceneManager {
 protected:
  void Setup() override;
};
