#pragma once
// "01.PermissionScene": asks for each permission of PermissionList once, in
// order; an answer of any kind removes it, so a denial never stops the chain.
// Then the device type, advertising id and store version are set up, consent is
// recorded, and 0.5 s later the intro scene opens on top (or, when the app was
// first opened in a scene outside the chain, that scene opens single).
#include <functional>
#include <string>
#include <vector>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Routine.h"

class CPermissionSceneManager : public CSceneManager {
 public:
  using PermissionCallback = std::function<void(const std::string& a_oPermission, bool a_bIsGranted)>;
  static constexpr float NEXT_SCENE_DELAY = 0.5f;

  std::vector<std::string> m_oSceneNameList{KCDefine::B_SCENE_NAME_INIT,       KCDefine::B_SCENE_NAME_SETUP,
                                            KCDefine::B_SCENE_NAME_START,      KCDefine::B_SCENE_NAME_SPLASH,
                                            KCDefine::B_SCENE_NAME_AGREE,      KCDefine::B_SCENE_NAME_LATE_SETUP,
                                            KCDefine::B_SCENE_NAME_PERMISSION, KCDefine::B_SCENE_NAME_INTRO};
  std::vector<std::string> PermissionList;

  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_PERMISSION; }

 protected:
  void Awake() override;
  void Start() override;
  // Already granted (asked before the request).
  virtual bool IsGrantedPermission(const std::string& a_oPermission) = 0;
  // Asks the system; calls back once with the grant state.
  virtual void RequestPermission(const std::string& a_oPermission, PermissionCallback a_oCallback) = 0;
  // The store-version check's sender (the set-up scene's).
  virtual CDeviceMsgSender* DeviceMsgSender();

 private:
  eng::Routine OnStart();
  eng::Routine LoadNextScene();
  void CheckPermission();
  void OnAnswerPermission(const std::string& a_oPermission);
};
