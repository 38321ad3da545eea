/*
 * Forwards each call to the engine's URL opener or permission service and keeps no state of its
 * own.
 */
#include "framework/shell/bridge/CDeviceFunc.h"

#include "platform/sdk/Permissions.h"
#include "platform/sdk/UrlOpener.h"

namespace CDeviceFunc {

bool OpenURL(const std::string& a_oURL) { return eng::UrlOpener::Instance().Open(a_oURL); }

bool IsPermissionGranted(const std::string& a_oPermission) {
  return eng::Permissions::Instance().IsGranted(a_oPermission);
}

void RequestPermission(const std::string& a_oPermission,
                       std::function<void(const std::string& a_oPermission, bool a_bIsGranted)> a_oCallback) {
  // An empty callback is passed on as it is, with no check here.
  eng::Permissions::Instance().Request(a_oPermission, std::move(a_oCallback));
}

}  // namespace CDeviceFunc
