#pragma once
// The game's loading scene: no progress display of its own.
#include "framework/shell/loader/CLoadingSceneManager.h"

class CSubLoadingSceneManager : public CLoadingSceneManager {
 protected:
  void OnLoadSceneAsync(eng::AsyncOperation&, bool) override {}
};
