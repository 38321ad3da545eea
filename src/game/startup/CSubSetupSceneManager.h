#pragma once
// The game's set-up: the game's info records, and the system language stored
// when no valid one is.
#include "framework/shell/startup/CSetupSceneManager.h"

class CSubSetupSceneManager : public CSetupSceneManager {
 protected:
  void Setup() override;
};
