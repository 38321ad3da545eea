/*
 * Shows test ads as UI nodes on overlay canvases and reports loads, rewards and closes through
 * callbacks. Load goes through DeliverLoad, which applies the failure switches, and a good reply
 * sets the loaded flag that Show requires. Show builds an AdsViewState, which takes its nodes down
 * when it is destroyed. The ad object, or AdsSdk for the resume ad, owns that view, while AdsSdk
 * keeps weak references to the last full-screen view and banner for its queries and TapClose.
 * Stored callbacks hold weak pointers, so an ad released early gets no further events. The mutex
 * covers the test switches and device ids, not the views.
 */
#include "platform/sdk/AdsSdk.h"

#include <type_traits>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/AppFacts.h"
#include "platform/core/Color.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteInfo.h"
#include "platform/ui/Text.h"

namespace eng {

// One visible test ad: its overlay node and, for a rewarded ad, its countdown.
struct AdsViewState {
  // Stays None for a banner; the full-screen builder sets it, and ShownAd reports it.
  AdsSdk::Shown kind = AdsSdk::Shown::None;
  // Empty when there was no current world at creation and again after Remove; the rest of the code
  // reads an empty handle as "not on screen".
  Handle<Node> node;
  Handle<Text> countdown;
  Handle<Image> fill;
  Handle<Node> closeButton;
  std::function<void()> onClose;     // the close button
  std::function<void()> onFinished;  // the countdown reached 0
  double total = 0.0;
  double remaining = 0.0;
  // Set by whichever comes first, the close or the end of the countdown, so that a view ends only
  // once.
  bool finished = false;

  void SetActive(bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
  }
  // The handle is cleared before the node is destroyed, so a repeated call, such as the
  // destructor's after a close, finds nothing to do.
  void Remove() {
    Node* n = node.Get();
    node.Reset();
    if (n != nullptr && n->GetWorld() != nullptr) n->GetWorld()->Destroy(n);
  }
  // Dropping the last owner of the state is enough to take the ad off the screen.
  ~AdsViewState() { Remove(); }
};

namespace {

constexpr int kUiLayer = 5;
// Above every canvas of the game (its screen layers use orders 0 to 3).
constexpr int kSortingOrder = 30000;
constexpr Color kInk{0x2B / 255.0f, 0x23 / 255.0f, 0x40 / 255.0f, 1.0f};
// The alpha of 0.94 lets a little of the game show through the banner plate and the full-screen
// backdrop.
constexpr Color kNight{0x1B / 255.0f, 0x2A / 255.0f, 0x4A / 255.0f, 0.94f};
constexpr Color kCream{0xFF / 255.0f, 0xF7 / 255.0f, 0xE8 / 255.0f, 1.0f};
constexpr Color kGold{0xFF / 255.0f, 0xD2 / 255.0f, 0x3F / 255.0f, 1.0f};
constexpr Color kGoldDark{0xD9 / 255.0f, 0x8E / 255.0f, 0x10 / 255.0f, 1.0f};

constexpr const char* kStrip = "Sprites/UI/Kit/UI_Banner_Strip";
constexpr const char* kFrame = "Sprites/UI/Kit/UI_Popup_Frame";
constexpr const char* kRibbon = "Sprites/UI/Kit/UI_Title_Ribbon";
constexpr const char* kInner = "Sprites/UI/Kit/UI_Panel_Inner";
constexpr const char* kBarFrame = "Sprites/UI/Kit/UI_Bar_Frame";
constexpr const char* kBarFill = "Sprites/UI/Kit/UI_Bar_Fill_Gold";
constexpr const char* kIconClose = "Sprites/UI/Icons/UI_Icon_Close";
constexpr const char* kIconVideo = "Sprites/UI/Icons/UI_Icon_Video";

// Drives a rewarded ad's countdown on real time.
class AdsViewTicker final : public Component {
 public:
  // Weak because this component sits on a node the state removes in its destructor; a strong
  // pointer would keep the state, and so the node, alive.
  std::weak_ptr<AdsViewState> state;

  void Update() override {
    auto s = state.lock();
    if (!s || s->finished) return;
    // Unscaled time keeps the countdown running while the game's time scale is 0. The clamp makes
    // an overlong last frame end at exactly 0.
    s->remaining = std::max(0.0, s->remaining - Time::Instance().UnscaledDeltaTime());
    Refresh(*s);
    if (s->remaining <= 0.0) {
      // Set before the callback so that no later Update or close can end the ad again. Refresh has
      // already run, so the view shows its final text.
      s->finished = true;
      if (auto fn = s->onFinished) fn();
    }
  }

  // Rounds up, so 2.3 s left reads "Reward in 3 s" and the granted text appears only at 0. With a
  // total of 5 s and 2 s left the bar is at 1 - 2/5 = 0.6.
  static void Refresh(AdsViewState& s) {
    if (Text* t = s.countdown.Get()) {
      int seconds = static_cast<int>(std::ceil(s.remaining));
      t->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward granted");
    }
    // A total of 0 gives a full bar instead of a division by zero.
    if (Image* f = s.fill.Get()) f->SetFillAmount(s.total > 0.0 ? static_cast<float>(1.0 - s.remaining / s.total) : 1.0f);
  }
};

// With equal anchors `size` is the plain size. With stretched anchors it is added to the anchored
// span, so {0, 0} fills the parent and a negative size leaves a margin.
Node* UiNode(Node* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
             glm::vec2 size) {
  Node* n = parent->CreateChild(name);
  n->SetLayer(kUiLayer);
  auto* rt = RectTransform::Of(n);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return n;
}

Image* UiImage(Node* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
               glm::vec2 size, const std::string& sprite, Color color = Color::White()) {
  auto* img = UiNode(parent, name, anchorMin, anchorMax, position, size)->AddComponent<Image>();
  img->SetSprite(sprite);
  img->SetColor(color);
  // A sprite with a border is sliced so that its corners keep their shape at other sizes. The
  // lookup is skipped when no sprite is named.
  if (!sprite.empty() && GetSpriteInfo(sprite).border != glm::vec4(0.0f)) img->type = ImageType::Sliced;
  return img;
}

// Anchored to the parent's centre, so `position` counts from there. Text takes no raycasts, which
// leaves touches to the image beneath it.
Text* UiText(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size, const std::string& text,
             int fontSize, Color color) {
  auto* t = UiNode(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size)->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->settings.alignment = TextAnchor::MiddleCenter;
  t->SetRaycastTarget(false);
  return t;
}

// A top-level overlay canvas above everything, kept across scene loads. With
// `scaled` its units are those of a 720 x 1280 design canvas, else pixels.
Node* OverlayCanvas(World& world, const std::string& name, bool scaled) {
  Node* n = world.CreateNode(name);
  n->SetLayer(kUiLayer);
  // Scene loads leave the canvas alone, so it stays until its AdsViewState removes it.
  n->SetDontDestroyOnLoad();
  RectTransform::Of(n);
  auto* canvas = n->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  if (scaled) {
    auto* s = n->AddComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {720, 1280};
    s->screenMatchMode = ScreenMatchMode::Expand;
    // A sprite pixel is a canvas unit, so the kit's sliced frames keep their borders.
    s->referencePixelsPerUnit = 100.0f;
  }
  return n;
}

// onClose is looked up at the click, not here, so Show can assign it after the view is built. The
// weak pointer keeps the button from holding its own view alive.
void BindClose(Node* buttonNode, Image* graphic, const std::weak_ptr<AdsViewState>& weak) {
  auto* button = buttonNode->AddComponent<Button>();
  button->targetGraphic = Handle<Graphic>(graphic);
  button->onClick.AddListener([weak] {
    if (auto s = weak.lock()) {
      if (auto fn = s->onClose) fn();
    }
  });
}

std::shared_ptr<AdsViewState> MakeBannerView(AdsBannerPosition position, float widthPx, float heightPx) {
  auto state = std::make_shared<AdsViewState>();
  World* world = World::Current();
  // With no world the state has no node: the banner counts as not visible, and the next Show tries
  // to build it again.
  if (world == nullptr) return state;
  Node* root = OverlayCanvas(*world, "AdsTestBanner", false);
  state->node = Handle<Node>(root);
  bool top = position == AdsBannerPosition::Top;
  // Across the screen, or `widthPx` wide in its middle.
  bool across = widthPx <= 0.0f;
  // A full-width top banner gets anchors (0, 1) to (1, 1); a bottom banner of fixed width gets
  // (0.5, 0) for both.
  glm::vec2 anchorMin{across ? 0.0f : 0.5f, top ? 1.0f : 0.0f}, anchorMax{across ? 1.0f : 0.5f, top ? 1.0f : 0.0f};
  // A solid plate (the strip sprite has clear edges), the strip over it.
  Image* plate = UiImage(root, "img_banner", anchorMin, anchorMax, {0.0f, 0.0f}, {across ? 0.0f : widthPx, heightPx},
                         "", kNight);
  // The pivot lies on the same screen edge as the anchors, so the plate grows inward from the edge
  // by its height.
  plate->GetRectTransform()->SetPivot({0.5f, top ? 1.0f : 0.0f});
  plate->GetRectTransform()->SetAnchoredPosition({0.0f, 0.0f});
  Node* pn = plate->GetNode();
  Image* strip = UiImage(pn, "img_strip", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kStrip);
  strip->SetRaycastTarget(false);
  float h = heightPx;
  // Sizes follow the banner height. For h = 100 the badge is 90 wide and centred at 12 + 45 = 57,
  // which leaves a margin of 12 on its left.
  Image* badge = UiImage(pn, "img_badge", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.12f * h + 0.45f * h, 0.0f}, {0.9f * h, 0.56f * h},
                         "", kGold);
  badge->SetRaycastTarget(false);
  // At least 1, since truncation would give 0 for a very low banner: 0.36 * 2 = 0.72 becomes 0.
  UiText(badge->GetNode(), "txt_badge", {0, 0}, {0.9f * h, 0.56f * h}, "AD", std::max(1, static_cast<int>(0.36f * h)),
         kInk);
  UiText(pn, "txt_label", {0.0f, 0.0f}, {6.0f * h, h}, "Test ad", std::max(1, static_cast<int>(0.42f * h)), kCream);
  return state;
}

// Builds the view but leaves onClose and onFinished unset; the caller must assign them. Without
// `closable` there is no close button, which also turns TapClose into a no-op.
std::shared_ptr<AdsViewState> MakeFullscreenView(AdsSdk::Shown kind, double seconds, bool closable) {
  auto state = std::make_shared<AdsViewState>();
  state->kind = kind;
  // Set before the world check, so the total is valid even for a view without nodes. Negative
  // seconds count as 0.
  state->total = state->remaining = std::max(0.0, seconds);
  World* world = World::Current();
  if (world == nullptr) return state;
  Node* root = OverlayCanvas(*world, "AdsTestFullscreen", true);
  state->node = Handle<Node>(root);
  // The backdrop takes every touch, as a real full-screen ad does.
  UiImage(root, "img_backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}, "", kNight);
  Image* frame = UiImage(root, "img_frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 760}, kFrame);
  Node* fn = frame->GetNode();
  Image* ribbon = UiImage(fn, "img_title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {480, 128}, kRibbon);
  ribbon->SetRaycastTarget(false);
  UiText(ribbon->GetNode(), "txt_title", {0, 8}, {400, 80}, "Test ad", 44, Color::White());
  const char* headline = kind == AdsSdk::Shown::Rewarded ? "Rewarded video"
                         : kind == AdsSdk::Shown::Resume ? "Welcome back"
                                                         : "Full-screen ad";
  Image* well = UiImage(fn, "img_well", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {480, 300}, kInner);
  well->SetRaycastTarget(false);
  Image* icon = UiImage(well->GetNode(), "img_video", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {160, 160}, kIconVideo);
  icon->SetRaycastTarget(false);
  UiText(well->GetNode(), "txt_headline", {0, -100}, {440, 60}, headline, 36, kInk);
  if (kind == AdsSdk::Shown::Rewarded) {
    Image* bar = UiImage(fn, "img_bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -170}, {440, 48}, kBarFrame);
    bar->SetRaycastTarget(false);
    Image* fill = UiImage(bar->GetNode(), "img_fill", {0, 0}, {1, 1}, {0, 0}, {-8, -8}, kBarFill);
    // Replaces the Sliced type UiImage may have chosen, since the bar's progress is drawn through
    // the fill amount.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetRaycastTarget(false);
    state->fill = Handle<Image>(fill);
    Text* count = UiText(fn, "txt_countdown", {0, -250}, {500, 60}, "", 38, kGoldDark);
    state->countdown = Handle<Text>(count);
    // Needs both handles set above. It fills in the text and bar at once, so the view is right
    // before the ticker's first Update.
    AdsViewTicker::Refresh(*state);
    auto* ticker = root->AddComponent<AdsViewTicker>();
    ticker->state = state;
  } else {
    UiText(fn, "txt_body", {0, -200}, {500, 100}, "This is a test ad.\nClose it to go back.", 32, kInk);
  }
  if (closable) {
    Image* close = UiImage(fn, "btn_close", {1.0f, 1.0f}, {1.0f, 1.0f}, {-36, -36}, {96, 96}, kIconClose);
    BindClose(close->GetNode(), close, state);
    state->closeButton = Handle<Node>(close->GetNode());
  }
  return state;
}

}  // namespace

// Shared by the three ad classes. The replies hold the ad weakly, so one released before its reply
// hears nothing.
template <typename Ad>
void AdsSdk::DeliverLoadTo(std::weak_ptr<Ad> weak) {
  // A destroyed banner takes no more events.
  auto Gone = [](const Ad& a) {
    // Only AdsBanner has this flag; for the other ad types the branch is discarded at compile
    // time.
    if constexpr (std::is_same_v<Ad, AdsBanner>) return a.destroyed_;
    return false;
  };
  DeliverLoad(
      [weak, Gone] {
        auto self = weak.lock();
        if (!self || Gone(*self)) return;
        // Set before the callback, so onLoaded may call Show directly.
        self->loaded_ = true;
        if (auto fn = self->onLoaded) fn();
      },
      [weak, Gone] {
        auto self = weak.lock();
        if (!self || Gone(*self)) return;
        // loaded_ is left as it was: an ad loaded earlier can still be shown after a failed
        // reload.
        if (auto fn = self->onFailedToLoad) fn(AdsSdk::kNoFill);
      });
}

// --- banner ------------------------------------------------------------------------------
AdsBanner::AdsBanner(std::string unitId, AdsBannerPosition position, float widthPx)
    : unitId_(std::move(unitId)), position_(position), widthPx_(std::max(0.0f, widthPx)) {}
AdsBanner::~AdsBanner() = default;

float AdsBanner::GetHeightInPixels() const {
  // One dp is one pixel at 160 dpi, so at 320 dpi the banner is twice its dp height in pixels.
  return std::round(AdsSdk::kBannerHeightDp * AppFacts::Instance().dpi / 160.0f);
}

bool AdsBanner::IsVisible() const {
  Node* n = state_ ? state_->node.Get() : nullptr;
  return n != nullptr && n->IsActiveSelf();
}

// The request's contents are not used. weak_from_this needs the ad to be owned by a shared_ptr, as
// CreateBanner makes it.
void AdsBanner::Load(const AdsRequest&) { AdsSdk::Instance().DeliverLoadTo(weak_from_this()); }

// loaded_ is not used up here, unlike in the full-screen ads, so one load serves any number of
// Hide and Show calls. A view that still has its node is reused.
void AdsBanner::Show() {
  if (destroyed_ || !loaded_) return;
  if (!state_ || !state_->node.Get()) state_ = MakeBannerView(position_, widthPx_, GetHeightInPixels());
  state_->SetActive(true);
  AdsSdk::Instance().SetBannerView(state_);
}

void AdsBanner::Hide() {
  if (state_) state_->SetActive(false);
}

// Final for this object: destroyed_ is not cleared again, so later Show calls and load replies
// still on their way are ignored.
void AdsBanner::Destroy() {
  destroyed_ = true;
  loaded_ = false;
  if (state_) state_->Remove();
  state_.reset();
}

// --- rewarded -----------------------------------------------------------------------------
AdsRewarded::AdsRewarded(std::string unitId) : unitId_(std::move(unitId)) {}
AdsRewarded::~AdsRewarded() = default;

void AdsRewarded::Load(const AdsRequest&) { AdsSdk::Instance().DeliverLoadTo(weak_from_this()); }

namespace {
// The end of a rewarded ad: its reward (when earned) and its close, in the order
// the test mode says; with "never close" the ad stays up after its reward.
void EndRewarded(const std::weak_ptr<AdsRewarded>& weak, bool earned) {
  AdsSdk& sdk = AdsSdk::Instance();
  bool neverClose = sdk.NeverClose();
  // The ad is locked when the reply runs, not when it is made, so it may be released in between.
  auto reward = [weak] {
    auto ad = weak.lock();
    if (ad && ad->onEarnedReward) ad->onEarnedReward(AdsReward{"reward", 1.0});
  };
  auto close = [weak] {
    auto ad = weak.lock();
    if (ad && ad->onClosed) ad->onClosed();
  };
  // The close is withheld even after a reward; only an earned reward is reported.
  if (neverClose) {
    if (earned) sdk.Deliver(reward);
    return;
  }
  if (!earned) {
    sdk.Deliver(close);
  } else if (sdk.CloseBeforeReward()) {
    sdk.Deliver(close);
    sdk.Deliver(reward);
  } else {
    sdk.Deliver(reward);
    sdk.Deliver(close);
  }
}
}  // namespace

// Uses up the load, so each Show needs a new one. Releasing the ad while its view is up removes
// the view without any callback.
void AdsRewarded::Show() {
  if (!loaded_) return;
  loaded_ = false;
  AdsSdk& sdk = AdsSdk::Instance();
  bool neverClose = sdk.NeverClose();
  double seconds = AppFacts::Instance().rewardAdSeconds;
  state_ = MakeFullscreenView(AdsSdk::Shown::Rewarded, seconds, !neverClose);
  sdk.SetShown(state_);
  std::weak_ptr<AdsRewarded> weak = weak_from_this();
  // The callbacks are stored in the state itself, so a strong pointer in them would be a cycle
  // that keeps the view alive.
  std::weak_ptr<AdsViewState> weakState = state_;
  // Closed before the end: no reward.
  state_->onClose = [weak, weakState] {
    auto s = weakState.lock();
    if (!s || s->finished) return;
    // Stops the ticker and makes a second close do nothing.
    s->finished = true;
    s->Remove();
    EndRewarded(weak, false);
  };
  state_->onFinished = [weak, weakState, neverClose] {
    // With "never close" the view stays up, showing the granted text and no close button.
    if (auto s = weakState.lock(); s && !neverClose) s->Remove();
    EndRewarded(weak, true);
  };
  // Without a node there is no ticker to end the ad, and with 0 seconds nothing to wait for, so
  // the reward path runs within Show. Setting finished first keeps the ticker from running it a
  // second time.
  if (!state_->node.Get() || state_->total <= 0.0) {
    state_->finished = true;
    state_->onFinished();
  }
}

// --- interstitial ---------------------------------------------------------------------
AdsInterstitial::AdsInterstitial(std::string unitId) : unitId_(std::move(unitId)) {}
AdsInterstitial::~AdsInterstitial() = default;

void AdsInterstitial::Load(const AdsRequest&) { AdsSdk::Instance().DeliverLoadTo(weak_from_this()); }

void AdsInterstitial::Show() {
  if (!loaded_) return;
  loaded_ = false;
  AdsSdk& sdk = AdsSdk::Instance();
  // The duration of 0 means no countdown: this ad ends only through its close button, TapClose or
  // Destroy.
  state_ = MakeFullscreenView(AdsSdk::Shown::Interstitial, 0.0, !sdk.NeverClose());
  sdk.SetShown(state_);
  std::weak_ptr<AdsInterstitial> weak = weak_from_this();
  std::weak_ptr<AdsViewState> weakState = state_;
  state_->onClose = [weak, weakState] {
    auto s = weakState.lock();
    if (!s || s->finished) return;
    s->finished = true;
    s->Remove();
    AdsSdk::Instance().Deliver([weak] {
      auto ad = weak.lock();
      if (ad && ad->onClosed) ad->onClosed();
    });
  };
}

// Takes the ad down without calling onClosed. The object itself stays usable: a new Load makes
// Show work again.
void AdsInterstitial::Destroy() {
  loaded_ = false;
  if (state_) state_->Remove();
  state_.reset();
}

// --- the SDK ----------------------------------------------------------------------------
AdsSdk& AdsSdk::Instance() {
  return ServiceInstance<AdsSdk>("AdsSdk", [] { return new AdsSdk(); });
}

void AdsSdk::Initialize(std::function<void(const AdsAdapterStatus& status)> onComplete) {
  // Without a callback Answer is still called, with two empty functions.
  if (!onComplete) return Answer({}, {});
  Answer([onComplete] { onComplete(AdsAdapterStatus{{kAdapterName, true}}); },
         [onComplete] { onComplete(AdsAdapterStatus{{kAdapterName, false}}); });
}

void AdsSdk::SetTestDeviceIds(std::vector<std::string> ids) {
  std::lock_guard lock(mutex_);
  testDevices_ = std::move(ids);
}

// Returns a copy made under the lock, so the caller's list is unaffected by later changes.
std::vector<std::string> AdsSdk::TestDeviceIds() const {
  std::lock_guard lock(mutex_);
  return testDevices_;
}

// The ad must live in a shared_ptr, since its Load hands out weak_from_this.
std::shared_ptr<AdsBanner> AdsSdk::CreateBanner(std::string unitId, AdsBannerPosition position, float widthPx) {
  return std::shared_ptr<AdsBanner>(new AdsBanner(std::move(unitId), position, widthPx));
}

std::shared_ptr<AdsRewarded> AdsSdk::CreateRewarded(std::string unitId) {
  return std::shared_ptr<AdsRewarded>(new AdsRewarded(std::move(unitId)));
}

std::shared_ptr<AdsInterstitial> AdsSdk::CreateInterstitial(std::string unitId) {
  return std::shared_ptr<AdsInterstitial>(new AdsInterstitial(std::move(unitId)));
}

void AdsSdk::LoadResumeAd(std::function<void(bool loaded)> onReply) {
  // The replies share the flag itself rather than the SDK object. A failed reply clears it, so
  // here a failed reload also discards an earlier good one.
  std::shared_ptr<bool> loaded = resumeLoaded_;
  DeliverLoad(
      [loaded, onReply] {
        *loaded = true;
        if (onReply) onReply(true);
      },
      [loaded, onReply] {
        *loaded = false;
        if (onReply) onReply(false);
      });
}

void AdsSdk::ShowResumeAd(std::function<void()> onClosed) {
  if (!*resumeLoaded_) {
    // Nothing to show: the reply comes at once, as for a closed ad.
    Deliver([onClosed] {
      if (onClosed) onClosed();
    });
    return;
  }
  *resumeLoaded_ = false;
  // Assigning the new view releases the previous resume view, whose destructor removes its nodes
  // if nothing else owns it.
  resumeState_ = MakeFullscreenView(Shown::Resume, 0.0, !NeverClose());
  SetShown(resumeState_);
  std::weak_ptr<AdsViewState> weakState = resumeState_;
  resumeState_->onClose = [weakState, onClosed] {
    auto s = weakState.lock();
    if (!s || s->finished) return;
    s->finished = true;
    s->Remove();
    AdsSdk::Instance().Deliver([onClosed] {
      if (onClosed) onClosed();
    });
  };
}

bool AdsSdk::IsResumeAdLoaded() const { return *resumeLoaded_; }

// Kept weakly: the view belongs to the ad that showed it. A later full-screen ad replaces the
// earlier one here.
void AdsSdk::SetShown(std::shared_ptr<AdsViewState> state) { shown_ = state; }

void AdsSdk::SetBannerView(std::shared_ptr<AdsViewState> state) { banner_ = state; }

bool AdsSdk::IsBannerVisible() const {
  auto s = banner_.lock();
  Node* n = s ? s->node.Get() : nullptr;
  return n != nullptr && n->IsActiveSelf();
}

// A closed ad reads as None even while its state object lives on, because Remove empties the node
// handle.
AdsSdk::Shown AdsSdk::ShownAd() const {
  auto s = shown_.lock();
  if (!s || s->node.Get() == nullptr) return Shown::None;
  return s->kind;
}

// Runs the same callback as the real button, so the finished check applies here too. An ad shown
// without a close button ignores it.
void AdsSdk::TapClose() {
  auto s = shown_.lock();
  if (!s || s->closeButton.Get() == nullptr) return;
  if (auto fn = s->onClose) fn();
}

void AdsSdk::FailNextLoads(int count) {
  std::lock_guard lock(mutex_);
  // Replaces any count still left rather than adding to it; a negative count means none.
  failLoads_ = std::max(0, count);
}

void AdsSdk::SetNoFill(bool noFill) {
  std::lock_guard lock(mutex_);
  noFill_ = noFill;
}

void AdsSdk::SetCloseBeforeReward(bool closeFirst) {
  std::lock_guard lock(mutex_);
  closeBeforeReward_ = closeFirst;
}

void AdsSdk::SetNeverClose(bool neverClose) {
  std::lock_guard lock(mutex_);
  neverClose_ = neverClose;
}

bool AdsSdk::CloseBeforeReward() const {
  std::lock_guard lock(mutex_);
  return closeBeforeReward_;
}

bool AdsSdk::NeverClose() const {
  std::lock_guard lock(mutex_);
  return neverClose_;
}

// Each call decides one load of any ad type and uses up one counted failure. No-fill comes first
// and leaves the count alone: with 2 set, loads made under no-fill all fail, and after it is
// switched off two more fail before one can succeed.
bool AdsSdk::NextLoadFails() {
  std::lock_guard lock(mutex_);
  if (noFill_) return true;
  if (failLoads_ > 0) {
    --failLoads_;
    return true;
  }
  return false;
}

void AdsSdk::DeliverLoad(std::function<void()> loaded, std::function<void()> failed) {
  if (NextLoadFails()) {
    // The failure goes in both places, so the load fails whichever of the two Answer runs.
    Answer(failed, failed);
  } else {
    Answer(std::move(loaded), std::move(failed));
  }
}

void AdsSdk::Reset() {
  ResetStandIn();
  {
    // The lock covers only the switches and ids, and is released before the view is dropped below,
    // which can destroy nodes.
    std::lock_guard lock(mutex_);
    testDevices_.clear();
    failLoads_ = 0;
    noFill_ = false;
    closeBeforeReward_ = false;
    neverClose_ = false;
  }
  *resumeLoaded_ = false;
  // Dropping the owned resume view takes it off the screen. The two references after it are weak,
  // so clearing them only makes the SDK forget views that ad objects still own and may still show.
  resumeState_.reset();
  shown_.reset();
  banner_.reset();
}

}  // namespace eng
