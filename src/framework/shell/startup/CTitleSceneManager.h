#pragma once
// "01.TitleScene": outside the chain (opened only when the app was first opened
// in it). On start it offers an update when the store has a newer version and
// resets the daily free rewards once a day has passed.
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"

class CTitleSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_TITLE; }

 protected:
  void Start() override;
  // The update alert (OK opens the store page).
  virtual void ShowUpdatePopup() {}
  // The free-reward reset of a new day.
  void ResetFreeRewardTimes();
};
