#pragma once
// Stand-in for the mobile ads SDK: initialisation, test devices, a banner view,
// rewarded ads and interstitials, plus the resume (app-open) ad the native
// plug-in shows. It answers like the real SDK (see StandInService for the modes,
// threads and lifetime): every event (loaded, failed to load, closed, user earned
// reward) is handed over from the worker thread through MainThreadQueue, so an
// ad object's handlers run on the main thread, never inside the call that caused
// them.
//
// The test ads are visible: shown ads are drawn by the engine's UI on an overlay
// canvas above every other (AdsTestView):
//   banner        a strip marked "Test ad", 50 dp high (50 x dpi / 160 pixels)
//                 at the top or bottom the view was made for, centred, as wide
//                 as the width it was made with (the whole screen for 0)
//   interstitial  a full-screen ad with a close button
//   rewarded      a full-screen ad counting down AppFacts::rewardAdSeconds, then
//                 it grants its reward and closes; its close button before the
//                 end closes it without a reward
//   resume        a full-screen ad with a close button
// The views need a current World; without one the ad still answers.
//
// Test modes (any thread): FailNextLoads(n) fails the next n loads; SetNoFill
// fails every load with "no fill"; SetCloseBeforeReward makes a rewarded ad send
// its close before its reward; SetNeverClose keeps shown full-screen ads open
// (no close event, no close button). Reset() restores the defaults.
//
// Ad objects are made and used on the main thread; their handlers are plain
// fields set before the first load. Dropping the last shared_ptr of an ad
// removes its view and drops its pending events.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/StandInService.h"

namespace eng {

enum class AdsBannerPosition { Top, Bottom };

struct AdsRequest {
  std::vector<std::string> testDevices;
};

struct AdsReward {
  std::string type;
  double amount = 0.0;
};

// Per-adapter initialisation state, as the SDK reports it.
using AdsAdapterStatus = std::map<std::string, bool>;

class AdsSdk;
struct AdsViewState;

class AdsBanner : public std::enable_shared_from_this<AdsBanner> {
 public:
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;
  std::function<void()> onClosed;

  ~AdsBanner();
  const std::string& UnitId() const { return unitId_; }
  AdsBannerPosition Position() const { return position_; }
  void Load(const AdsRequest& request);
  void Show();
  void Hide();
  void Destroy();
  // 50 dp in pixels at the screen's dpi.
  float GetHeightInPixels() const;
  // The width it was made with; 0 spans the screen.
  float GetWidthInPixels() const { return widthPx_; }
  bool IsVisible() const;

 private:
  friend class AdsSdk;
  AdsBanner(std::string unitId, AdsBannerPosition position, float widthPx);
  std::string unitId_;
  AdsBannerPosition position_;
  float widthPx_ = 0.0f;
  std::shared_ptr<AdsViewState> state_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

class AdsRewarded : public std::enable_shared_from_this<AdsRewarded> {
 public:
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;
  std::function<void()> onClosed;
  std::function<void(const AdsReward& reward)> onEarnedReward;

  ~AdsRewarded();
  const std::string& UnitId() const { return unitId_; }
  void Load(const AdsRequest& request);
  bool IsLoaded() const { return loaded_; }
  // Shows a loaded ad once; nothing otherwise.
  void Show();

 private:
  friend class AdsSdk;
  friend struct AdsViewState;
  explicit AdsRewarded(std::string unitId);
  std::string unitId_;
  std::shared_ptr<AdsViewState> state_;
  bool loaded_ = false;
};

class AdsInterstitial : public std::enable_shared_from_this<AdsInterstitial> {
 public:
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;
  std::function<void()> onClosed;

  ~AdsInterstitial();
  const std::string& UnitId() const { return unitId_; }
  void Load(const AdsRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  void Destroy();

 private:
  friend class AdsSdk;
  explicit AdsInterstitial(std::string unitId);
  std::string unitId_;
  std::shared_ptr<AdsViewState> state_;
  bool loaded_ = false;
};

class AdsSdk : public StandInService {
 public:
  enum class Shown { None, Interstitial, Rewarded, Resume };

  static constexpr float kBannerHeightDp = 50.0f;
  static constexpr const char* kAdapterName = "AdsSdk.TestAdapter";
  static constexpr const char* kNoFill = "no fill";
  static constexpr const char* kLoadFailed = "the test ad could not be loaded";

  // The process-wide stand-in.
  static AdsSdk& Instance();

  AdsSdk() : StandInService("AdsSdk") {}
  ~AdsSdk() override = default;

  // `onComplete` runs on the main thread with the adapters' states.
  void Initialize(std::function<void(const AdsAdapterStatus& status)> onComplete);
  void SetTestDeviceIds(std::vector<std::string> ids);
  std::vector<std::string> TestDeviceIds() const;

  // `widthPx` > 0 makes a banner of that width centred on its edge (an app
  // whose content is narrower than the screen passes its content width).
  std::shared_ptr<AdsBanner> CreateBanner(std::string unitId, AdsBannerPosition position, float widthPx = 0.0f);
  std::shared_ptr<AdsRewarded> CreateRewarded(std::string unitId);
  std::shared_ptr<AdsInterstitial> CreateInterstitial(std::string unitId);

  // The resume ad for the plug-in stand-in: the load answers true (loaded) or
  // false; a show of a loaded ad answers when it closes. Main thread.
  void LoadResumeAd(std::function<void(bool loaded)> onReply);
  void ShowResumeAd(std::function<void()> onClosed);
  bool IsResumeAdLoaded() const;

  // What a player would see (main thread).
  Shown ShownAd() const;
  bool IsBannerVisible() const;
  // As the player tapping the shown ad's close button (nothing without one).
  void TapClose();

  // Test modes (see above).
  void FailNextLoads(int count);
  void SetNoFill(bool noFill);
  void SetCloseBeforeReward(bool closeFirst);
  void SetNeverClose(bool neverClose);
  // ResetStandIn, the default modes, no test devices, no resume ad.
  void Reset();

  // Internal, for the ad objects: whether the next load fails (consumes one
  // failure of FailNextLoads), the modes, answers on their behalf (an event runs
  // in every mode but Silent) and the ad on screen.
  bool NextLoadFails();
  bool CloseBeforeReward() const;
  bool NeverClose() const;
  void Deliver(std::function<void()> event) { Answer(event, event); }
  void DeliverLoad(std::function<void()> loaded, std::function<void()> failed);
  // DeliverLoad for one ad object: marks it loaded and calls its onLoaded, or
  // calls its onFailedToLoad, unless the ad is gone (or destroyed) by then.
  template <typename Ad>
  void DeliverLoadTo(std::weak_ptr<Ad> ad);
  void SetShown(std::shared_ptr<AdsViewState> state);
  void SetBannerView(std::shared_ptr<AdsViewState> state);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> testDevices_;
  int failLoads_ = 0;
  bool noFill_ = false;
  bool closeBeforeReward_ = false;
  bool neverClose_ = false;
  std::shared_ptr<bool> resumeLoaded_ = std::make_shared<bool>(false);
  std::shared_ptr<AdsViewState> resumeState_;
  std::weak_ptr<AdsViewState> shown_;
  std::weak_ptr<AdsViewState> banner_;
};

}  // namespace eng
