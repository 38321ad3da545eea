#pragma once
// "00.InitScene": shows the indicator, lays out the offsets, creates the app-wide
// singletons in their fixed order, builds the persistent blind layer, loads the
// common value and string tables and the common info records (LastPlayTime is
// stamped), applies the stored sound settings, then sets IsInit and opens the
// splash scene. The game's Setup adds its tables, storages and records.
#include <string>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Routine.h"

class CInitSceneManager : public CSceneManager {
 public:
  // The persistent blind layer (made once per process).
  static inline NodeRef m_oBlindUI;

  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_INIT; }

 protected:
  void Start() override;
  // The app-wide singletons, tables and storages, in their fixed order.
  virtual void CreateSingletons();
  // Base: the blind layer, the common tables and info records, the sound settings.
  virtual void Setup();
  // One blind image (transparent, not a touch target) under the blind root.
  virtual eng::Node* CreateBlindImg(const std::string& a_oName, eng::Node* a_oParent);

 private:
  eng::Routine OnStart();
  void SetupBlindUI();
};
