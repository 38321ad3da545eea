#pragma once
// The framework's calls for the device services that are not plug-in commands:
// opening links, runtime permissions. Main thread only; answers come on the
// main thread.
#include <functional>
#include <string>

namespace CDeviceFunc {

// Opens an "http", "https" or "mailto" link in the desktop's browser or mail
// program; other links are refused (logged). True when handed over.
bool OpenURL(const std::string& a_oURL);

bool IsPermissionGranted(const std::string& a_oPermission);
// a_oCallback (permission, granted) may be empty.
void RequestPermission(const std::string& a_oPermission,
                       std::function<void(const std::string& a_oPermission, bool a_bIsGranted)> a_oCallback);

}  // namespace CDeviceFunc
