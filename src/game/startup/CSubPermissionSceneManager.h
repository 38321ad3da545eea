#pragma once
// The game's permission requests: asks the system and polls every 0.25 s of game
// time until the permission is granted or 0.5 s of wall-clock time have passed,
// then answers with the grant state. Off mobile platforms every permission is
// granted.
#include <chrono>
#include <functional>

#include "framework/shell/startup/CPermissionSceneManager.h"
#include "platform/core/Routine.h"

class CSubPermissionSceneManager : public CPermissionSceneManager {
 public:
  static constexpr float POLL_INTERVAL = 0.25f;
  static constexpr float ANSWER_TIMEOUT = 0.5f;

  // The system's permission service; empty slots: the device's (CDeviceFunc).
  struct STPermissionService {
    std::function<bool(const std::string& a_oPermission)> m_oIsGranted;
    std::function<void(const std::string& a_oPermission)> m_oRequest;
  };
  static inline STPermissionService PermissionService;

 protected:
  bool IsGrantedPermission(const std::string& a_oPermission) override;
  void RequestPermission(const std::string& a_oPermission, PermissionCallback a_oCallback) override;

 private:
  eng::Routine WaitPermission(std::string a_oPermission, PermissionCallback a_oCallback);
};
