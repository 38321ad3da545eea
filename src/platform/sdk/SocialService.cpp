/*
 * Imitates a social log-in with a local profile and random tokens. Init must have been answered
 * with success before a log-in can succeed; LogIn then creates the token that CurrentToken returns
 * and LogOut removes. All state sits in one shared object that pending answers hold too, guarded
 * by its mutex except for the atomic initialised flag.
 */
#include "platform/sdk/SocialService.h"

#include <random>

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"

namespace eng {

namespace {

std::string RandomHex(int digits) {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < digits; ++i) text += kHex[digit(source)];
  return text;
}

}  // namespace

SocialService& SocialService::Instance() {
  return ServiceInstance<SocialService>("SocialService", [] { return new SocialService(); });
}

void SocialService::Init(Callback onInit, ViewStateCallback onViewState) {
  {
    std::lock_guard lock(state_->mutex);
    // The view-state callback is stored at once and replaces the former one, even if the
    // initialisation later fails.
    state_->onViewState = std::move(onViewState);
  }
  Answer(
      [state = state_, onInit] {
        state->initialized.store(true);
        LogInfo("SocialService: initialised");
        if (onInit) onInit(true);
      },
      [onInit] {
        LogWarning("SocialService: initialisation failed");
        if (onInit) onInit(false);
      });
}

void SocialService::LogIn(const std::vector<std::string>& permissions, Callback onDone) {
  Answer(
      [state = state_, permissions, onDone] {
        // Checked when the answer runs, not when LogIn is called, so a log-in requested right
        // after Init works if Init is answered first. Otherwise the caller gets false even on the
        // success path.
        bool ok = state->initialized.load();
        if (ok) {
          std::lock_guard lock(state->mutex);
          // The local profile keeps its id across log-ins; the token is new each time.
          std::string userId = state->token ? state->token->userId : "local-" + RandomHex(16);
          // The user id lives only inside the token, so it survives a repeated log-in but not
          // LogOut, after which a new id is made. The expiry is fixed here: a later
          // SetTokenLifetime affects new tokens only.
          state->token = SocialToken{userId, RandomHex(40), permissions, Now() + state->lifetime};
        }
        LogInfo(ok ? "SocialService: logged in" : "SocialService: log-in before initialisation");
        if (onDone) onDone(ok);
      },
      [onDone] {
        LogWarning("SocialService: log-in failed");
        if (onDone) onDone(false);
      });
}

void SocialService::LogOut() {
  std::lock_guard lock(state_->mutex);
  state_->token.reset();
}

std::optional<SocialToken> SocialService::CurrentToken() const {
  std::lock_guard lock(state_->mutex);
  return state_->token;
}

void SocialService::SetAutoLogAppEvents(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->autoLogAppEvents = on;
}

void SocialService::SetAdvertiserTracking(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->advertiserTracking = on;
}

void SocialService::SetAdvertiserIdCollection(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->advertiserIdCollection = on;
}

void SocialService::ActivateApp() {
  std::lock_guard lock(state_->mutex);
  state_->activated = true;
}

bool SocialService::AutoLogAppEvents() const {
  std::lock_guard lock(state_->mutex);
  return state_->autoLogAppEvents;
}

bool SocialService::IsActivated() const {
  std::lock_guard lock(state_->mutex);
  return state_->activated;
}

void SocialService::NotifyViewState(bool shown) {
  ViewStateCallback callback;
  {
    std::lock_guard lock(state_->mutex);
    // The callback is copied and called without the lock, so it may call back into this class
    // without deadlock. It runs on the calling thread, not through Answer.
    callback = state_->onViewState;
  }
  if (callback) callback(shown);
}

void SocialService::SetTokenLifetime(std::chrono::seconds lifetime) {
  std::lock_guard lock(state_->mutex);
  state_->lifetime = lifetime;
}

std::chrono::seconds SocialService::TokenLifetime() const {
  std::lock_guard lock(state_->mutex);
  return state_->lifetime;
}

void SocialService::Reset() {
  ResetStandIn();
  // The shared object is reset in place rather than replaced, so closures that hold it and this
  // service keep seeing the same state.
  state_->initialized.store(false);
  std::lock_guard lock(state_->mutex);
  state_->token.reset();
  state_->onViewState = nullptr;
  state_->lifetime = kDefaultTokenLifetime;
  state_->autoLogAppEvents = state_->advertiserTracking = state_->advertiserIdCollection = true;
  state_->activated = false;
}

}  // namespace eng
