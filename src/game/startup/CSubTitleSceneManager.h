#pragma once
// The game's title scene: the update question opens the store page on OK.
#include "framework/shell/startup/CTitleSceneManager.h"

class CSubTitleSceneManager : public CTitleSceneManager {
 protected:
  void ShowUpdatePopup() override;
};
