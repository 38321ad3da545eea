// The desktop backend's event pump: SDL events pushed into the queue of a
// hidden window (offscreen driver) reach Input, the window and the audio device.
#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Input.h"
#include "platform/core/Services.h"
#include "platform/render/DesktopBackend.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

// Sets up a small hidden window and offers helpers that build SDL events for it. The helpers only
// queue events; nothing reaches Input, the window or the audio device until Pump runs. Each test
// therefore pushes first, pumps, and then checks.
class BackendEvents : public ::testing::Test, private FreshServices {
 protected:
  void SetUp() override {
    DesktopOptions o;
    o.width = 100;
    o.height = 200;
    o.hidden = true;
    o.safeAreaInsets = glm::ivec4(5, 20, 5, 10);
    o.ownEventSystem = false;
    backend_ = DesktopBackend::Create(world_, o);
    if (!backend_) GTEST_SKIP() << "no window";
    SDL_PumpEvents();
    // Creating the window can leave events of its own. They are pumped into the queue and dropped,
    // so a test sees only what it pushes itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // Runs while world_ and the FreshServices base are still alive. After a skipped SetUp the
    // pointer is null and the reset does nothing.
    backend_.reset();
  }
  Uint32 WindowId() { return SDL_GetWindowID(backend_->GetWindow()->Sdl()); }
  // SDL copies the event into its queue, so the helpers can push local variables.
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of the SDL_Event union, so the fields have to
    // be filled through the one that matches the type.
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
    bool running = backend_->PumpEvents();
    // Follows the pump so that the checks after Pump read the events just delivered as this
    // frame's input.
    Input::Instance().BeginFrame();
    return running;
  }
  // Declared before the backend that is created with it, so it is destroyed after it.
  World world_;
  std::unique_ptr<DesktopBackend> backend_;
};

TEST_F(BackendEvents, ScreenFactsAndSafeAreaComeFromTheWindow) {
  EXPECT_EQ(AppFacts::Instance().screenWidth, 100);
  EXPECT_EQ(AppFacts::Instance().screenHeight, 200);
  EXPECT_FALSE(AppFacts::Instance().headless);
  EXPECT_GT(AppFacts::Instance().dpi, 0.0f);
  EXPECT_GT(AppFacts::Instance().refreshRate, 0);
  // Insets left 5, top 20, right 5, bottom 10, origin at the bottom left.
  EXPECT_EQ(AppFacts::Instance().safeArea.x, 5);
  // With the origin at the bottom, y is the bottom inset. The size is what the insets leave: 100 -
  // 5 - 5 = 90 wide and 200 - 20 - 10 = 170 high.
  EXPECT_EQ(AppFacts::Instance().safeArea.y, 10);
  EXPECT_EQ(AppFacts::Instance().safeArea.width, 90);
  EXPECT_EQ(AppFacts::Instance().safeArea.height, 170);
  SDL_SetWindowSize(backend_->GetWindow()->Sdl(), 120, 300);
  // Pushed by hand so the test does not depend on the video driver reporting the new size. The
  // insets stay the same, giving a safe height of 300 - 30 = 270.
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  Pump();
  EXPECT_EQ(AppFacts::Instance().screenHeight, 300);
  EXPECT_EQ(AppFacts::Instance().safeArea.height, 270);
  EXPECT_EQ(backend_->GetRenderer().FramebufferHeight(), 300);
}

TEST_F(BackendEvents, MouseAndTouchDriveThePrimaryPointerFromTheBottomLeft) {
  Input& in = Input::Instance();
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Pump();
  EXPECT_TRUE(in.GetPointerDown());
  // SDL counts y from the top and Input from the bottom: 200 - 20 = 180.
  EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 180));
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
  // Finger positions are fractions of the window, so this is x 0.5 * 100 = 50 and y (1 - 0.25) *
  // 200 = 150.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Push(f);
  Pump();
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(50, 150));
  // A second finger does not move the primary pointer; the first one's lift ends it.
  f.tfinger.fingerId = 8;
  // If this finger moved the pointer, x would become 90. The event is reused for the first
  // finger's lift, so its id and x are set back below.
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

TEST_F(BackendEvents, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
  Input& in = Input::Instance();
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    Key(k);
    Pump();
    EXPECT_TRUE(in.GetBackKeyDown()) << SDL_GetKeyName(k);
    // The release gets its own pump, so each key in the loop starts from an unpressed state.
    Key(k, false);
    Pump();
    EXPECT_FALSE(in.GetBackKeyDown());
  }
  Key(SDLK_a);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = WindowId();
  // The last two bytes are a single character in UTF-8, so the text has to pass through byte for
  // byte. The copy is bounded by SDL's fixed array.
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "h\xC3\xA9");
  Push(t);
  Pump();
  EXPECT_TRUE(in.GetKeyDown(Key::A));
  EXPECT_FALSE(in.GetBackKeyDown());
  EXPECT_EQ(in.InputString(), "h\xC3\xA9");
}

TEST_F(BackendEvents, F11TogglesFullscreenAndClosingQuits) {
  bool before = backend_->GetWindow()->IsFullscreen();
  Key(SDLK_F11);
  Pump();
  // Compared with the earlier state, so the test does not assume which mode the window starts in.
  EXPECT_NE(backend_->GetWindow()->IsFullscreen(), before);
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  EXPECT_FALSE(Pump());
}

TEST_F(BackendEvents, AudioOpensAfterTheFirstFrameAndFocusLossPausesIt) {
  EXPECT_EQ(backend_->Audio(), nullptr);
  // The first Present is what opens the audio device, so the focus checks below can only come
  // after it.
  backend_->Present();
  ASSERT_NE(backend_->Audio(), nullptr);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_TRUE(backend_->Audio()->IsFocusPaused());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_FALSE(backend_->Audio()->IsFocusPaused());
}

TEST(HeadlessBackend, DrawsNothingAndWritesNoScreenshot) {
  World world;
  DesktopOptions o;
  // A file name is given on purpose: the backend must leave ScreenshotWritten false even though a
  // screenshot was asked for and a frame was presented.
  o.screenshotFile = ::testing::TempDir() + "never.png";
  auto backend = DesktopBackend::CreateHeadless(world, o);
  ASSERT_TRUE(backend->IsHeadless());
  EXPECT_TRUE(backend->PumpEvents());
  world.Step(0.016f);
  backend->Present();
  EXPECT_FALSE(backend->ScreenshotWritten());
  EXPECT_STREQ(backend->Device().Name(), "null");
}

}  // namespace
}  // namespace eng
