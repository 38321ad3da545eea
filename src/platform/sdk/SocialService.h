#pragma once
// Stand-in for the social log-in service. Initialisation completes a delay
// after Init (the worker hands it over; the flag is set when it runs, on the
// main thread, just before the callback); log-in gives a local profile with an access token that expires
// TokenLifetime() after the log-in. Modes as in StandInService: Fail makes
// Init and LogIn fail.
//
// Any thread may call; callbacks run on the main thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/StandInService.h"

namespace eng {

struct SocialToken {
  std::string userId;
  std::string token;
  std::vector<std::string> permissions;
  std::chrono::system_clock::time_point expires;
};

class SocialService : public StandInService {
 public:
  using Callback = std::function<void(bool ok)>;
  using ViewStateCallback = std::function<void(bool shown)>;

  static SocialService& Instance();

  SocialService() : StandInService("SocialService") {}
  ~SocialService() override = default;

  void Init(Callback onInit, ViewStateCallback onViewState);
  bool IsInitialized() const { return state_->initialized.load(); }
  // The outcome reaches onDone; CurrentToken then holds the profile's token.
  void LogIn(const std::vector<std::string>& permissions, Callback onDone);
  void LogOut();
  std::optional<SocialToken> CurrentToken() const;

  // Settings the app switches after initialisation; kept and logged.
  void SetAutoLogAppEvents(bool on);
  void SetAdvertiserTracking(bool on);
  void SetAdvertiserIdCollection(bool on);
  void ActivateApp();
  bool AutoLogAppEvents() const;
  bool IsActivated() const;

  // Reports the service's own screens covering the app (tests).
  void NotifyViewState(bool shown);

  void SetTokenLifetime(std::chrono::seconds lifetime);
  std::chrono::seconds TokenLifetime() const;
  // ResetStandIn, not initialised, logged out, the default lifetime.
  void Reset();

  static constexpr std::chrono::seconds kDefaultTokenLifetime{60 * 60 * 24 * 60};

 private:
  // Shared with the answers, which must not capture the stand-in.
  struct State {
    std::atomic<bool> initialized{false};
    std::mutex mutex;
    std::optional<SocialToken> token;
    ViewStateCallback onViewState;
    std::chrono::seconds lifetime = kDefaultTokenLifetime;
    bool autoLogAppEvents = true;
    bool advertiserTracking = true;
    bool advertiserIdCollection = true;
    bool activated = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
