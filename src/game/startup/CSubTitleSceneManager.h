#pragma once
#include "framework/shell/startup/CTitleSceneManager.h"

class CSubTitleSceneManager : public CTitleSceneManager {
 protected:
  void ShowUpdatePopup() override {}
};
