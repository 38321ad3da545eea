/*
 * Runs the game on a desktop: it opens the window, graphics and sound devices, feeds SDL events to
 * Input, and shows finished frames. Create builds the real set and CreateHeadless one with a null
 * graphics device and no window. After that, PumpEvents takes in input and Present ends each
 * frame, where it also handles screenshots, timing and the late opening of audio. Screen size and
 * safe area are shared through AppFacts, which UpdateScreenFacts refreshes at start and on each
 * resize. Members are torn down in a fixed order, because the renderer needs the device and the
 * device needs the window's context.
 */
#include "platform/render/DesktopBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <SDL.h>

#include "platform/anim/ParticleEmitter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/GlGraphicsDevice.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

namespace eng {

namespace {

enum PointerKind { kDown, kMove, kUp };

Key MapKey(SDL_Keycode k) {
  // Letters and digits are mapped by offset, so Key must keep A to Z and Num0 to Num9 in unbroken
  // runs: SDLK_c becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    // Unknown keys are dropped by PumpEvents.
    default: return Key::Unknown;
  }
}

// Backspace edits the focused text field instead of going back.
bool TextFieldHasFocus() {
  EventSystem* events = EventSystem::Current();
  return events && events->IsEditingText();
}

// Milliseconds since this process started (10 ms steps), from /proc; -1 unknown.
double ProcessAgeMs() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  std::FILE* up = std::fopen("/proc/uptime", "r");
  double result = -1;
  char buf[1024] = {};
  double uptime = 0;
  // Uptime and start time both count from boot, so their difference is the age. With an uptime of
  // 100.5 s and a start of 9800 ticks at 100 per second, the result is 2500 ms.
  if (stat && up && std::fgets(buf, sizeof buf, stat) && std::fscanf(up, "%lf", &uptime) == 1) {
    // Field 22 (start time in clock ticks since boot) follows the ')' closing the name.
    const char* p = std::strrchr(buf, ')');
    unsigned long long start = 0;
    // The ')' ends field 2, so twenty steps from space to space stop just before field 22.
    // Searching for the last ')' matters because the process name may itself hold spaces or
    // brackets.
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (p && std::sscanf(p + 1, "%llu", &start) == 1)
      result = (uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
  }
  // Either file may have failed to open, so each is closed on its own.
  if (stat) std::fclose(stat);
  if (up) std::fclose(up);
  return result;
}

// Takes a copy, so sorting leaves the caller's frame order alone. The nearest rank is picked
// without interpolation: 20 values at 0.95 give 0.95 * 19 + 0.5 = 18.55, hence index 18.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

void RegisterBackendComponents() {
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterParticleComponents();
  InstallUiCameraResolver();
  InstallUiSpriteInfoProvider();
}

// lastPresent_ starts equal to created_, so the first interval measured in Present is the time
// since construction. created_ must be declared before lastPresent_ for this to hold.
DesktopBackend::DesktopBackend(World& world, const DesktopOptions& options)
    : world_(world), options_(options), created_(std::chrono::steady_clock::now()), lastPresent_(created_) {}

std::unique_ptr<DesktopBackend> DesktopBackend::Create(World& world, const DesktopOptions& options) {
  std::unique_ptr<DesktopBackend> b(new DesktopBackend(world, options));
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.hidden = options.hidden;
  wo.gles = options.gles;
  wo.vsync = options.vsync;
  // The window comes first because the GL device needs its context.
  b->window_ = Window::Create(wo);
  if (!b->window_) return nullptr;
  b->device_ = CreateGlGraphicsDevice();
  if (!b->device_) return nullptr;
  b->renderer_ = std::make_unique<Renderer>(*b->device_);
  b->ui_ = std::make_unique<UiRenderer>(*b->renderer_);
  // An event system that already exists is left in place. One made here belongs to the backend,
  // and the world gets only a pointer, which the destructor must remove again.
  if (options.ownEventSystem && !EventSystem::Current()) {
    b->events_ = std::make_unique<EventSystem>();
    world.AddSystem(b->events_.get());
  }
  // Probing for a sound card can take a fifth of a second; the device opens
  // right after the first frame is shown instead, so the window appears at once.
  b->audioPending_ = options.audio;
  // Benchmarks measure how fast frames can go, not the pacing.
  if (options.benchFrames > 0) Time::Instance().SetTargetFrameRate(-1);
  AppFacts::Instance().headless = false;
  AppFacts::Instance().dpi = b->window_->Dpi();
  AppFacts::Instance().refreshRate = b->window_->RefreshRate();
  // Needs the renderer to exist, since it passes the framebuffer size on to it.
  b->UpdateScreenFacts();
  world.AddSystem(b->renderer_.get());
  return b;
}

// No window means that PumpEvents has nothing to poll and Present nothing to swap. Audio and an
// own event system are not set up here, whatever the options say.
std::unique_ptr<DesktopBackend> DesktopBackend::CreateHeadless(World& world, const DesktopOptions& options) {
  std::unique_ptr<DesktopBackend> b(new DesktopBackend(world, options));
  b->device_ = CreateNullGraphicsDevice();
  b->renderer_ = std::make_unique<Renderer>(*b->device_);
  b->ui_ = std::make_unique<UiRenderer>(*b->renderer_);
  b->UpdateScreenFacts();
  world.AddSystem(b->renderer_.get());
  return b;
}

DesktopBackend::~DesktopBackend() {
  // Runs before anything is released, because the figures read the device's name and the
  // renderer's last frame.
  if (options_.benchFrames > 0 && !benchPrinted_) PrintBenchFigures();
  // Systems leave the world before they are destroyed, so the world is not left with pointers to
  // freed objects.
  if (events_) world_.RemoveSystem(events_.get());
  events_.reset();
  ui_.reset();
  if (renderer_) {
    world_.RemoveSystem(renderer_.get());
    // The renderer gives up its resources while the device still exists.
    renderer_->ReleaseAll();
  }
  renderer_.reset();
  device_.reset();  // while the context is current
  audio_.reset();
  // Remembered now, as window_ is empty by the time SDL_Quit is decided. A headless backend leaves
  // SDL alone.
  bool hadWindow = window_ != nullptr;
  window_.reset();
  // The backend owns SDL for the process: this also ends what SDL started on
  // its own (its D-Bus connection).
  if (hadWindow) SDL_Quit();
}

void DesktopBackend::UpdateScreenFacts() {
  AppFacts& app = AppFacts::Instance();
  if (window_) {
    int w = 0, h = 0;
    // The drawable size is in pixels and can be larger than the window size in points on a
    // high-density display.
    window_->GetDrawableSize(w, h);
    app.screenWidth = w;
    app.screenHeight = h;
  } else if (!options_.safeAreaInsets && options_.width > 0 && options_.height > 0) {
    // Headless keeps the facts the caller or tests set, except for an explicit size.
  }
  renderer_->SetFramebufferSize(app.screenWidth, app.screenHeight);
  if (options_.safeAreaInsets) {
    // The safe area's y counts from the bottom, so it takes the bottom inset. On a 1080x1920
    // screen, insets of 100 at the top and 50 at the bottom give y 50 and height 1770.
    const glm::ivec4& in = *options_.safeAreaInsets;  // left, top, right, bottom
    app.safeArea.x = static_cast<float>(in.x);
    app.safeArea.y = static_cast<float>(in.w);
    // Insets wider than the screen leave a size of 0, not a negative one.
    app.safeArea.width = static_cast<float>(std::max(0, app.screenWidth - in.x - in.z));
    app.safeArea.height = static_cast<float>(std::max(0, app.screenHeight - in.y - in.w));
    app.safeAreaOverridden = true;
  } else if (!app.safeAreaOverridden) {
    // With no override the whole screen is the safe area, and it follows each resize.
    app.safeArea = SafeArea{0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
  }
  // A square screen counts as portrait.
  app.orientation = app.screenHeight >= app.screenWidth ? Orientation::Portrait : Orientation::LandscapeLeft;
}

// Expects window points and needs a window; PumpEvents, its caller, returns early without one.
// With an 800x600 window drawn at 1600x1200, the point (100, 50) is scaled by 2 and flipped to
// (200, 1100).
void DesktopBackend::HandlePointer(float x, float y, int kind) {
  if (!options_.windowPointer) return;
  // SDL gives window points from the top left; Input wants pixels from the bottom left.
  int ww = 1, wh = 1;
  window_->GetSize(ww, wh);
  // A window size of 0 is raised to 1 to avoid dividing by zero.
  float sx = static_cast<float>(AppFacts::Instance().screenWidth) / static_cast<float>(std::max(ww, 1));
  float sy = static_cast<float>(AppFacts::Instance().screenHeight) / static_cast<float>(std::max(wh, 1));
  glm::vec2 p(x * sx, static_cast<float>(AppFacts::Instance().screenHeight) - y * sy);
  Input& in = Input::Instance();
  if (kind == kDown)
    in.InjectPointerDown(p);
  else if (kind == kUp)
    in.InjectPointerUp(p);
  else
    in.InjectPointerMove(p);
}

// Returns false once the user asks to quit. The queue is still drained to its end, so events
// behind the quit reach Input too. Mouse and touch share one pointer: whichever goes down first
// holds it, and the other is ignored until it is released.
bool DesktopBackend::PumpEvents() {
  if (!window_) return true;
  bool quit = false;
  SDL_Event e;
  Input& in = Input::Instance();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenFacts();
        // audio_ stays null until after the first frame, and also when no device could be opened,
        // hence the check.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && audio_) audio_->SetFocusPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && audio_) audio_->SetFocusPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
        pointerHeldByMouse_ = true;
        HandlePointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), kDown);
        break;
      case SDL_MOUSEBUTTONUP:
        // Only a press that was passed on gets a release, so Input doesn't see an up without its
        // down.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerHeldByMouse_) break;
        pointerHeldByMouse_ = false;
        HandlePointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), kUp);
        break;
      case SDL_MOUSEMOTION:
        // Motion is passed on with no button held as well, so hovering works.
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
        HandlePointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), kMove);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The mouse's own touch copies (SDL_MOUSE_TOUCH_EVENTS) are the mouse again.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || pointerHeldByMouse_) break;
        int ww = 1, wh = 1;
        window_->GetSize(ww, wh);
        // SDL gives finger positions as 0..1 of the window. They become window points, the unit
        // HandlePointer takes from the mouse: 0.25 of 800 is 200.
        float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
        // The first finger down becomes the pointer. Further fingers match neither branch and are
        // ignored until it lifts.
        if (e.type == SDL_FINGERDOWN && !fingerActive_) {
          fingerActive_ = true;
          primaryFinger_ = static_cast<long long>(e.tfinger.fingerId);
          HandlePointer(x, y, kDown);
        } else if (fingerActive_ && static_cast<long long>(e.tfinger.fingerId) == primaryFinger_) {
          if (e.type == SDL_FINGERUP) {
            fingerActive_ = false;
            HandlePointer(x, y, kUp);
          } else {
            HandlePointer(x, y, kMove);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        SDL_Keycode code = e.key.keysym.sym;
        // Repeats are skipped, or holding the key would keep flipping the window between modes.
        if (down && !e.key.repeat && code == SDLK_F11) window_->SetFullscreen(!window_->IsFullscreen());
        if (down && !e.key.repeat && code == SDLK_AC_BACK) in.InjectBackKey();
        // Backspace edits text while a text field has focus; otherwise it is the back key.
        if (down && !e.key.repeat && code == SDLK_BACKSPACE && !TextFieldHasFocus()) in.InjectBackKey();
        Key key = MapKey(code);
        // Keys handled above arrive here too, so Backspace can be both the back key and a normal
        // key press. Auto-repeat is dropped, which leaves one down and one up per press.
        if (key != Key::Unknown && !e.key.repeat) in.InjectKey(key, down);
        break;
      }
      case SDL_TEXTINPUT:
        // Typed characters come separately from key presses, because SDL has already applied the
        // layout and modifiers to them.
        in.InjectText(e.text.text);
        break;
      default:
        break;
    }
  }
  return !quit;
}

bool DesktopBackend::ReadFrame(Bitmap& out) { return device_->ReadPixels(out); }

// The order matters: pixels are read before the swap, the time is taken after it, and slow audio
// start-up comes after the timing.
void DesktopBackend::Present() {
  ++presented_;
  // Frames count from 1, so a setting of 0 or less means the first. The back buffer's content is
  // undefined after a swap, so the picture is taken now.
  if (!options_.screenshotFile.empty() && presented_ == std::max(1, options_.screenshotFrame)) {
    Bitmap frame;
    if (!device_->ReadPixels(frame))
      LogError("screenshot " + options_.screenshotFile + ": no pixels to save (headless mode draws none)");
    else
      screenshotWritten_ = SavePng(frame, options_.screenshotFile);
    if (screenshotWritten_) std::printf("screenshot: frame %d written to %s\n", presented_, options_.screenshotFile.c_str());
    // The loop ends either way, and the exit code tells a calling script whether the file was
    // written.
    if (MainLoop* loop = MainLoop::Current()) loop->RequestQuit(screenshotWritten_ ? 0 : 1);
  }
  // A software rasteriser queues frames; benchmarks time finished ones.
  if (options_.benchFrames > 0) device_->Finish();
  if (window_) window_->Swap();
  auto now = std::chrono::steady_clock::now();
  // Measures from the end of the previous Present, so it covers the whole frame including the wait
  // for vsync.
  double ms = std::chrono::duration<double, std::milli>(now - lastPresent_).count();
  // The first interval contains start-up work, so it is kept apart and doesn't distort the mean or
  // the percentiles.
  if (presented_ == 1) {
    firstFrameMs_ = ms;
    firstFrameProcessMs_ = ProcessAgeMs();
  } else
    frameMs_.push_back(ms);
  if (audioPending_) {
    // Cleared before opening, so a failed attempt is not repeated on every frame.
    audioPending_ = false;
    audio_ = AudioDevice::Open();
    now = std::chrono::steady_clock::now();  // the next frame's time starts after the probe
  }
  if (audio_) audio_->CollectGarbage();
  lastPresent_ = now;
  // One more than benchFrames, because the first frame is not in frameMs_: a benchmark of 100
  // stops at frame 101 with 100 samples.
  if (options_.benchFrames > 0 && presented_ == options_.benchFrames + 1 && !benchPrinted_) {
    PrintBenchFigures();
    if (MainLoop* loop = MainLoop::Current()) loop->RequestQuit(0);
  }
}

DesktopBackend::FrameTimes DesktopBackend::Timing() const {
  FrameTimes t;
  t.frames = static_cast<int>(frameMs_.size());
  t.firstFrameMs = firstFrameMs_;
  // With only the first frame shown there is nothing to average, and the division below would be
  // by zero.
  if (frameMs_.empty()) return t;
  double sum = 0;
  for (double v : frameMs_) {
    sum += v;
    t.maxMs = std::max(t.maxMs, v);
  }
  t.meanMs = sum / static_cast<double>(frameMs_.size());
  // Each call copies and sorts all samples, which is fine for a report but costly if done every
  // frame.
  t.p50Ms = Percentile(frameMs_, 0.5);
  t.p95Ms = Percentile(frameMs_, 0.95);
  return t;
}

// Called when the benchmark is complete, or from the destructor if it ended early.
void DesktopBackend::PrintBenchFigures() const {
  FrameTimes t = Timing();
  std::printf("bench: %s, %dx%d, %d frames after the first: mean %.2f ms (%.1f fps), p50 %.2f ms, p95 %.2f ms, max %.2f ms; "
              "first frame %.1f ms after the backend started, %.0f ms after the process started; "
              "last frame %d draw calls\n",
              device_->Name(), AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight, t.frames, t.meanMs,
              t.meanMs > 0 ? 1000.0 / t.meanMs : 0.0, t.p50Ms, t.p95Ms, t.maxMs, t.firstFrameMs, firstFrameProcessMs_,
              renderer_->LastFrame().drawCalls);
  // Flushed so that the line appears at once even when output goes to a pipe.
  std::fflush(stdout);
  // Marks the report as done so the destructor doesn't print it again; the cast is needed because
  // the method is const.
  const_cast<DesktopBackend*>(this)->benchPrinted_ = true;
}

}  // namespace eng
