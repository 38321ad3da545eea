#pragma once
// The manager of the framework sample scene "FrameworkSample" (a data file under
// assets/Scenes): a clock of game time, a button that opens the sample popup
// (which stops game time while it is open), and buttons for the save and load
// dialogs. The sample stands alone: it marks the app as started and set up
// itself, so it runs without the start-up scenes and the back key works in it.
// Main thread only.
#include <string>

#include "framework/shell/base/CSceneManager.h"

class CSampleSceneManager : public CSceneManager {
 public:
  static inline const std::string SCENE_NAME = "FrameworkSample";

  std::string SceneName() const override { return SCENE_NAME; }
  void OnUpdate(float a_fDeltaTime) override;

  // What the buttons do.
  void OpenPopup();
  void OpenDialog(bool a_bIsSave);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetText(const char* a_pNodeName, const std::string& a_oText);
};
