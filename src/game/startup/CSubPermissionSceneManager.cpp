/*
 * Answers a permission request by repeatedly reading the grant state, because the request call
 * itself gives no result back here.
 */
#include "game/startup/CSubPermissionSceneManager.h"

#include "framework/shell/bridge/CDeviceFunc.h"
#include "platform/core/AppFacts.h"
#include "platform/core/WallClock.h"

bool CSubPermissionSceneManager::IsGrantedPermission(const std::string& a_oPermission) {
  if (!eng::AppFacts::Instance().isMobile) return true;
  // Each slot is tested on its own, so a service may replace the check and leave the request to
  // the device.
  if (PermissionService.m_oIsGranted) return PermissionService.m_oIsGranted(a_oPermission);
  return CDeviceFunc::IsPermissionGranted(a_oPermission);
}

void CSubPermissionSceneManager::RequestPermission(const std::string& a_oPermission, PermissionCallback a_oCallback) {
  if (PermissionService.m_oRequest) {
    PermissionService.m_oRequest(a_oPermission);
  } else {
    CDeviceFunc::RequestPermission(a_oPermission, nullptr);
  }
  StartRoutine(WaitPermission(a_oPermission, std::move(a_oCallback)));
}

// Both parameters are copies: the routine outlives the caller's references across its waits.
eng::Routine CSubPermissionSceneManager::WaitPermission(std::string a_oPermission, PermissionCallback a_oCallback) {
  const eng::SystemTime oStart = eng::Now();
  const auto oLimit = std::chrono::milliseconds(static_cast<int>(ANSWER_TIMEOUT * 1000.0f));
  bool bIsGranted = IsGrantedPermission(a_oPermission);
  // The state is read after each wait, so a grant arriving during the last one still counts.
  while (!bIsGranted && eng::Now() - oStart < oLimit) {
    co_await eng::WaitSeconds(POLL_INTERVAL);
    bIsGranted = IsGrantedPermission(a_oPermission);
  }
  a_oCallback(a_oPermission, bIsGranted);
}
