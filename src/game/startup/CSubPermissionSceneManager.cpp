#include "game/startup/CSubPermissionSceneManager.h"

#include "platform/core/AppFacts.h"
#include "platform/core/WallClock.h"

bool CSubPermissionSceneManager::IsGrantedPermission(const std::string& a_oPermission) {
  if (!eng::AppFacts::Instance().isMobile) return true;
  return PermissionService.m_oIsGranted && PermissionService.m_oIsGranted(a_oPermission);
}

void CSubPermissionSceneManager::RequestPermission(const std::string& a_oPermission, PermissionCallback a_oCallback) {
  if (!PermissionService.m_oRequest) {
    // Nothing to ask: answered at once with the current state.
    a_oCallback(a_oPermission, IsGrantedPermission(a_oPermission));
    return;
  }
  PermissionService.m_oRequest(a_oPermission);
  StartRoutine(WaitPermission(a_oPermission, std::move(a_oCallback)));
}

eng::Routine CSubPermissionSceneManager::WaitPermission(std::string a_oPermission, PermissionCallback a_oCallback) {
  const eng::SystemTime oStart = eng::Now();
  const auto oLimit = std::chrono::milliseconds(static_cast<int>(ANSWER_TIMEOUT * 1000.0f));
  bool bIsGranted = IsGrantedPermission(a_oPermission);
  while (!bIsGranted && eng::Now() - oStart < oLimit) {
    co_await eng::WaitSeconds(POLL_INTERVAL);
    bIsGranted = IsGrantedPermission(a_oPermission);
  }
  a_oCallback(a_oPermission, bIsGranted);
}
