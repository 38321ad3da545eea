// The host's event pump: SDL events pushed into the queue of a hidden window
// (offscreen driver) reach Input, the window and the audio device.
#include <optional>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// Tests queue SDL events with the helpers and then call Pump, which hands them to the host and
// starts an input frame; the results are read from Input, AppFacts or the host.
class HostEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Instance().Reset();
    HostOptions o;
    o.width = 100;
    o.height = 200;
    o.hidden = true;
    o.safeAreaInsets = glm::ivec4(5, 20, 5, 10);
    backend_ = Host::Create(world_, o);
    // A skip in SetUp also skips the test body, but TearDown still runs and resets an empty
    // pointer harmlessly.
    if (!backend_) GTEST_SKIP() << "no window";
    // Opening a window queues events of its own. They are gathered and discarded here, so a test
    // starts from an empty queue.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The host goes first, so it no longer exists when the input and screen facts are reset.
    backend_.reset();
    Input::Instance().Reset();
    ResetAppFacts();
  }
  // Finds the window through the current GL context, so it works only after Host::Create has made
  // one.
  Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  // SDL_Event is a union, so the type decides whether the motion or the button part is filled.
  // Coordinates are SDL's, with y counted down from the top; a which of SDL_TOUCH_MOUSEID marks a
  // mouse event that SDL made from a touch.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = WindowId();
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = WindowId();
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void Key(SDL_Keycode key, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.keysym.sym = key;
    Push(e);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = what;
    Push(e);
  }
  // Pumps and starts an input frame; false when the pump reported quitting.
  bool Pump() {
    // Events have to reach Input before BeginFrame, since the tests read presses and releases from
    // the frame it starts.
    bool running = backend_->PumpEvents();
    Input::Instance().BeginFrame();
    return running;
  }
  // Declared before backend_, so it is destroyed after the host that was created with it.
  World world_;
  std::unique_ptr<Host> backend_;
};

TEST_F(HostEvents, ScreenFactsAndSafeAreaComeFromTheWindow) {
  EXPECT_EQ(AppFacts::Instance().screenWidth, 100);
  EXPECT_EQ(AppFacts::Instance().screenHeight, 200);
  EXPECT_FALSE(AppFacts::Instance().headless);
  EXPECT_GT(AppFacts::Instance().dpi, 0.0f);
  EXPECT_GT(AppFacts::Instance().refreshRate, 0);
  // Insets left 5, top 20, right 5, bottom 10, origin at the bottom left.
  EXPECT_EQ(AppFacts::Instance().safeArea.x, 5);
  EXPECT_EQ(AppFacts::Instance().safeArea.y, 10);
  // 100 - 5 - 5 = 90 wide and 200 - 20 - 10 = 170 high.
  EXPECT_EQ(AppFacts::Instance().safeArea.width, 90);
  EXPECT_EQ(AppFacts::Instance().safeArea.height, 170);
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 120, 300);
  // The pushed event has zeros for its size, so the new height must come from the window itself.
  // The safe area follows: 300 - 20 - 10 = 270.
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  Pump();
  EXPECT_EQ(AppFacts::Instance().screenHeight, 300);
  EXPECT_EQ(AppFacts::Instance().safeArea.height, 270);
  EXPECT_EQ(backend_->GetRenderer().FramebufferHeight(), 300);
}

TEST_F(HostEvents, MouseAndTouchDriveThePrimaryPointerFromTheBottomLeft) {
  Input& in = Input::Instance();
  // A y of 20 from the top of a 200 pixel window is 180 from the bottom.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Pump();
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 180));
  // Motion and release arrive in one pump, and the release must report the moved position.
  Mouse(SDL_MOUSEMOTION, 30, 20);
  Mouse(SDL_MOUSEBUTTONUP, 30, 20);
  Pump();
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(30, 180));

  // SDL's mouse copies of touches are skipped; the finger itself counts.
  Mouse(SDL_MOUSEBUTTONDOWN, 90, 190, SDL_TOUCH_MOUSEID);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 1;
  f.tfinger.fingerId = 7;
  // Touch coordinates are fractions of the window: 0.5 * 100 = 50 across, and 0.25 * 200 = 50
  // down, which is 150 from the bottom. Had the mouse copy counted, the pointer would be at (90,
  // 10).
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Push(f);
  Pump();
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(50, 150));
  // A second finger does not move the primary pointer; the first one's lift ends it.
  f.tfinger.fingerId = 8;
  // Following this finger would put x at 90; the checks expect it to stay at 50.
  f.tfinger.x = 0.9f;
  Push(f);
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.5f;
  Push(f);
  Pump();
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(50, 150));
}

TEST_F(HostEvents, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
  Input& in = Input::Instance();
  // Press and release are pumped separately to show that the release frame no longer reports the
  // key as pressed.
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    Key(k);
    Pump();
    EXPECT_TRUE(in.GetBackKeyDown()) << SDL_GetKeyName(k);
    Key(k, false);
    Pump();
    EXPECT_FALSE(in.GetBackKeyDown());
  }
  // Key presses and typed text are separate SDL events. The key sets GetKeyDown and the text fills
  // InputString, so the two need not match.
  Key(SDLK_a);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = WindowId();
  // C3 A9 is one character in UTF-8; both bytes must come through unchanged.
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "h\xC3\xA9");
  Push(t);
  Pump();
  EXPECT_TRUE(in.GetKeyDown(Key::A));
  EXPECT_FALSE(in.GetBackKeyDown());
  EXPECT_EQ(in.InputString(), "h\xC3\xA9");
}

TEST_F(HostEvents, F11TogglesFullscreenAndClosingQuits) {
  bool before = backend_->GetWindow().IsFullscreen();
  Key(SDLK_F11);
  Pump();
  EXPECT_NE(backend_->GetWindow().IsFullscreen(), before);
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  EXPECT_FALSE(Pump());
}

TEST_F(HostEvents, AudioOpensAfterTheFirstFrameAndFocusLossPausesIt) {
  // There is no audio device until Present has run once, so the focus events have to come after
  // it.
  EXPECT_EQ(backend_->Audio(), nullptr);
  backend_->Present();
  ASSERT_NE(backend_->Audio(), nullptr);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_TRUE(backend_->Audio()->IsFocusPaused());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_FALSE(backend_->Audio()->IsFocusPaused());
}

TEST(HeadlessHost, DrawsNothingAndWritesNoScreenshot) {
  World world;
  HostOptions o;
  o.headless = true;
  // A file is requested on purpose, to show that a headless run reports no screenshot even then.
  o.screenshotFile = ::testing::TempDir() + "never.png";
  auto backend = Host::Create(world, o);
  ASSERT_TRUE(backend->IsHeadless());
  EXPECT_TRUE(backend->PumpEvents());
  world.Step(0.016f);
  backend->Present();
  EXPECT_FALSE(backend->ScreenshotWritten());
  EXPECT_STREQ(backend->Device().Name(), "null");
}

// A tap injected through Input by a frame hook, at the centre of a button off
// the screen's middle, runs the button's handler: headless exactly as in a
// window (the offscreen driver here; tests/app/host_tap_xvfb.sh runs this
// under a real X server).
class HostTap : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override {
    Input::Instance().Reset();
    ResetAppFacts();
  }
};

TEST_P(HostTap, AButtonTappedThroughInputRunsItsHandler) {
  // The services outlive single tests, so they are reset before the host is created and again in
  // TearDown.
  Input::Instance().Reset();
  ResetAppFacts();
  World world;
  HostOptions o;
  o.headless = GetParam();
  o.width = 360;
  o.height = 640;
  o.sizeGiven = true;
  o.hidden = true;
  o.audio = false;
  // An upper bound: should the hook fail to quit, the run ends after 60 frames instead of hanging.
  o.frames = 60;
  auto host = Host::Create(world, o);
  if (!host) GTEST_SKIP() << "no window";
  EXPECT_EQ(host->IsHeadless(), GetParam());
  world.RegisterSceneBuilder("Tap", [](World& w, Scene&) {
    Node* canvas = w.CreateNode("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // The 360x640 screen is half of this in both directions, so the canvas scale is 0.5. The
    // button's offset (180, -400) becomes (90, -200) pixels from the middle (180, 320), which puts
    // its centre at (270, 120).
    scaler->referenceResolution = {720, 1280};
    canvas->AddComponent<Canvas>();
    Node* b = canvas->CreateChild("Button");
    auto* rt = b->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({160, 80});
    rt->SetAnchoredPosition({180, -400});
    b->AddComponent<Image>();
    b->AddComponent<Button>();
  });
  ASSERT_TRUE(world.LoadScene("Tap"));
  Node* node = world.FindNode("Button");
  ASSERT_NE(node, nullptr);
  int clicks = 0;
  node->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });

  int frame = 0;
  std::int64_t clickedAt = -1;
  host->AddFrameHook([&](Host& h) {
    // Corners 0 and 2 are diagonal, so their mean is the centre. It is computed anew in each hook
    // call, because the layout may change with a step.
    glm::vec3 c[4];
    RectTransform::Of(node)->GetWorldCorners(c);
    glm::vec2 centre((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    ++frame;
    // The hook runs before the step and frame counts from 1. The press goes into step 3 and the
    // lift into step 4, where the click is handled, so hook call 5 is the first to see it.
    if (frame == 3) Input::Instance().InjectPointerDown(centre);
    if (frame == 4) Input::Instance().InjectPointerUp(centre);
    if (clicks > 0 && clickedAt < 0) clickedAt = frame;
    // The code given here is what Run returns, which tells this exit from reaching the frame
    // limit.
    if (frame == 8) h.RequestQuit(7);
  });
  EXPECT_EQ(host->Run(), 7);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clickedAt, 5);  // handled in the step after the hook that lifted the pointer
}

INSTANTIATE_TEST_SUITE_P(Modes, HostTap, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Headless" : "Windowed"; });

TEST(HeadlessHost, FrameHooksRunBeforeEachStepAndCanRemoveThemselves) {
  World world;
  HostOptions o;
  o.headless = true;
  o.frames = 5;
  auto host = Host::Create(world, o);
  std::vector<std::int64_t> seen, other;
  int id = 0;
  // The hook captures id by reference: it is still 0 when the lambda is made, and holds the real
  // value by the time Run calls it.
  id = host->AddFrameHook([&](Host& h) {
    seen.push_back(Time::Instance().FrameCount());
    // Removal happens while the host is calling its hooks. The hook after this one must still run
    // in all 5 frames, which other.size() confirms.
    if (seen.size() == 2) h.RemoveFrameHook(id);
  });
  host->AddFrameHook([&](Host&) { other.push_back(Time::Instance().FrameCount()); });
  // Time is process-wide and may already have counted frames, so the checks are relative to this
  // value.
  std::int64_t start = Time::Instance().FrameCount();
  EXPECT_EQ(host->Run(), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], start);  // before the first step
  EXPECT_EQ(seen[1], start + 1);
  EXPECT_EQ(other.size(), 5u);
  EXPECT_EQ(host->PresentedFrames(), 5);
}

TEST(HeadlessHost, HasTheNullDevicesAndAnEventSystemAndNoScreenshot) {
  World world;
  HostOptions o;
  o.headless = true;
  auto host = Host::Create(world, o);
  EXPECT_EQ(host->GetWindow().VideoDriver(), "null");
  ASSERT_NE(host->Audio(), nullptr);
  EXPECT_EQ(host->Audio()->Driver(), "null");
  EXPECT_EQ(AudioDevice::Current(), nullptr);  // sources keep their virtual clock
  EXPECT_NE(EventSystem::Current(), nullptr);
  // Stays empty until the callback runs, which tells a reported failure from no report at all.
  std::optional<bool> written;
  host->RequestScreenshot(::testing::TempDir() + "never2.png", [&](bool ok) { written = ok; });
  EXPECT_TRUE(host->PumpEvents());
  world.Step(0.016f);
  host->Present();
  EXPECT_EQ(written, std::optional<bool>(false));
}

}  // namespace
}  // namespace eng
