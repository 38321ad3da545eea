#pragma once
// The social manager: initialisation, log-in with read permissions and the
// access token. Every service callback reaches the main thread through the
// schedule manager's queue ("FacebookMInitCallback", "FacebookMLoginCallback",
// "FacebookMViewStateShowCallback", "FacebookMViewStateCloseCallback") before it
// is acted on; each stored callback runs at most once.
//
// IsInit holds only on a mobile platform (AppFacts::isMobile) once the service
// reports itself initialised, so elsewhere Init always ends by calling back
// (manager, false). IsLogin: initialised and an access token that expires later
// than now.
//
// Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/shell/base/CSingleton.h"

class CFacebookManager : public CSingleton<CFacebookManager> {
 public:
  using CCallback = std::function<void(CFacebookManager* a_oSender, bool a_bIsSuccess)>;
  using CLogoutCallback = std::function<void(CFacebookManager* a_oSender)>;

  static constexpr const char* KEY_INIT_CALLBACK = "FacebookMInitCallback";
  static constexpr const char* KEY_LOGIN_CALLBACK = "FacebookMLoginCallback";
  static constexpr const char* KEY_VIEW_STATE_SHOW_CALLBACK = "FacebookMViewStateShowCallback";
  static constexpr const char* KEY_VIEW_STATE_CLOSE_CALLBACK = "FacebookMViewStateCloseCallback";
  static inline const std::vector<std::string> U_DEF_PERMISSIONS_FACEBOOK = {"public_profile"};

  bool IsInit() const;
  bool IsLogin() const;
  std::string UserID() const;
  std::string AccessToken() const;

  virtual void Init(CCallback a_oCallback);
  // a_oViewStateCallback gets (manager, shown) when the service's own screens
  // cover the app or go away.
  void Login(const std::vector<std::string>& a_oPermissionList, CCallback a_oCallback,
             CCallback a_oViewStateCallback = nullptr);
  void Logout(CLogoutCallback a_oCallback);
  // The social service takes no events: does nothing.
  void SendLog(const std::string& a_oName, const std::map<std::string, std::string>& a_oDataList,
               std::optional<double> a_oValue = std::nullopt);

 private:
  void OnInit();
  void OnLogin();
  void OnChangeViewState(bool a_bIsShow);

  CCallback m_oInitCallback;
  CCallback m_oLoginCallback;
  CCallback m_oChangeViewStateCallback;
};
