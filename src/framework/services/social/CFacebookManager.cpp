/*
 * Bridges the social service's callbacks to the game. Init and Login park the caller's callback in
 * a member slot and start the service; its answer is queued under a key and later handled by
 * OnInit, OnLogin or OnChangeViewState on the live manager, which empty the slot through
 * CFunc::Invoke. The bool that the service passes on init and log-in is ignored, and the outcome
 * is read again from IsInit and IsLogin. Login needs a finished Init, or it reports false at once.
 */
#include "framework/services/social/CFacebookManager.h"

#include "framework/shell/CFunc.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/AppFacts.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/SocialService.h"

namespace {

// Runs a_oFn with the live manager, if any, on the main thread.
void PostToManager(const std::string& a_oKey, std::function<void(CFacebookManager&)> a_oFn) {
  // The manager is looked up when the queued call runs, not when it is posted, so one destroyed in
  // between is skipped.
  CScheduleManager::AddCallback(a_oKey, [oFn = std::move(a_oFn)] {
    if (CFacebookManager* pInst = CFacebookManager::InstHandle().Get()) oFn(*pInst);
  });
}

std::optional<eng::SocialToken> LiveToken() {
  std::optional<eng::SocialToken> oToken = eng::SocialService::Instance().CurrentToken();
  // A token whose expiry equals the current time already counts as expired.
  if (oToken && oToken->expires > eng::Now()) return oToken;
  return std::nullopt;
}

}  // namespace

bool CFacebookManager::IsInit() const {
  return eng::AppFacts::Instance().isMobile && eng::SocialService::Instance().IsInitialized();
}

bool CFacebookManager::IsLogin() const { return IsInit() && LiveToken().has_value(); }

std::string CFacebookManager::UserID() const {
  if (!IsLogin()) return "";
  return LiveToken()->userId;
}

std::string CFacebookManager::AccessToken() const {
  if (!IsLogin()) return "";
  return LiveToken()->token;
}

void CFacebookManager::Init(CCallback a_oCallback) {
  // Already initialised: the callback runs before Init returns, without the queue or the stored
  // slot.
  if (IsInit()) {
    if (a_oCallback) a_oCallback(this, true);
    return;
  }
  m_oInitCallback = std::move(a_oCallback);
  eng::SocialService::Instance().Init(
      [](bool) { PostToManager(KEY_INIT_CALLBACK, [](CFacebookManager& a_oInst) { a_oInst.OnInit(); }); },
      [](bool a_bIsShow) {
        PostToManager(a_bIsShow ? KEY_VIEW_STATE_SHOW_CALLBACK : KEY_VIEW_STATE_CLOSE_CALLBACK,
                      [a_bIsShow](CFacebookManager& a_oInst) { a_oInst.OnChangeViewState(a_bIsShow); });
      });
}

void CFacebookManager::OnInit() {
  eng::SocialService& oService = eng::SocialService::Instance();
  // The three switches are turned off before ActivateApp, so the activation already runs with them
  // off.
  oService.SetAutoLogAppEvents(false);
  oService.SetAdvertiserTracking(false);
  oService.SetAdvertiserIdCollection(false);
  oService.ActivateApp();
  CFunc::Invoke(m_oInitCallback, this, IsInit());
}

void CFacebookManager::Login(const std::vector<std::string>& a_oPermissionList, CCallback a_oCallback,
                             CCallback a_oViewStateCallback) {
  // One test, two answers: not initialised gives false, a live token gives true. Neither case
  // starts a log-in or replaces the stored callbacks.
  if (!IsInit() || IsLogin()) {
    if (a_oCallback) a_oCallback(this, IsLogin());
    return;
  }
  m_oLoginCallback = std::move(a_oCallback);
  m_oChangeViewStateCallback = std::move(a_oViewStateCallback);
  eng::SocialService::Instance().LogIn(a_oPermissionList, [](bool) {
    PostToManager(KEY_LOGIN_CALLBACK, [](CFacebookManager& a_oInst) { a_oInst.OnLogin(); });
  });
}

void CFacebookManager::OnLogin() { CFunc::Invoke(m_oLoginCallback, this, IsLogin()); }

void CFacebookManager::OnChangeViewState(bool a_bIsShow) {
  CFunc::Invoke(m_oChangeViewStateCallback, this, a_bIsShow);
}

// Calls back before returning even when nobody was logged in; only the service call is skipped
// then.
void CFacebookManager::Logout(CLogoutCallback a_oCallback) {
  if (IsLogin()) eng::SocialService::Instance().LogOut();
  if (a_oCallback) a_oCallback(this);
}

void CFacebookManager::SendLog(const std::string&, const std::map<std::string, std::string>&,
                               std::optional<double>) {}
