/*
 * Opens an SDL window with an OpenGL context and feeds SDL's events to the Input singleton as
 * pointer, key and text input; the caller gets back only close, resize and focus news. Creation
 * runs in a fixed order (video driver, context attributes, window, context, swap interval), and a
 * failure in the driver, window or context step gives null. Mouse and touch share one pointer:
 * whichever presses first holds it until released. Positions are scaled to the screen size kept in
 * AppFacts, so that size has to be current before events are pumped. A second implementation does
 * without SDL and reports fixed values.
 */
#include "platform/render/Window.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <fstream>

// Mesa's software rasteriser keeps JIT-compiled shader code and a few driver
// tables until the process ends, and libdbus (which SDL opens) its connection
// state; LeakSanitizer reports both as leaks. They are those libraries' own
// process-long allocations, so these modules are left out of leak reports.
extern "C" const char* __lsan_default_suppressions() {
  // One pattern a line. A leak is left out when a frame of its stack matches a pattern by module,
  // source file or function name, so this works only while the modules can still be named at exit.
  return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\n"
         "leak:libdbus-1\n";
}
#endif

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Keeps the GL driver's modules loaded for the whole process, so that leak
// reports at exit can name them (frames of unloaded modules have no name).
void PinGlDriverModules() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // Mappings without a slash (heap, stack, anonymous memory) have no file behind them. A module
    // is listed once per mapped segment, so the same path can come up several times; opening it
    // again does no harm.
    auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (path.find("/dri/") == std::string::npos && path.find("libLLVM") == std::string::npos &&
        path.find("_mesa") == std::string::npos && path.find("libglapi") == std::string::npos &&
        path.find("libgallium") == std::string::npos)
      continue;
    // RTLD_NOLOAD loads nothing new, it only finds a module already in memory; RTLD_NODELETE then
    // keeps that module mapped even after SDL closes the driver. The handle is dropped on purpose,
    // as nothing is to be closed.
    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}
#else
void PinGlDriverModules() {}
#endif

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Starts SDL's video subsystem, with the offscreen driver as the fallback. A driver named in
// SDL_VIDEODRIVER is taken as a firm choice: if it fails, so does the call, with no silent switch
// to an invisible window.
bool InitVideo() {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (!(forced && *forced) && !HasDisplay()) {
    std::fprintf(stderr, "longshot: no display found (DISPLAY is not set); drawing into an invisible offscreen window\n");
    // SDL reads this hint while the subsystem starts, so it has to be set before the call below.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // Copied at once, because later SDL calls may overwrite the error text.
  std::string reason = SDL_GetError();
  if (forced && *forced) {
    LogError("window: cannot start the video driver '" + std::string(forced) + "': " + reason);
    return false;
  }
  std::fprintf(stderr, "longshot: cannot open the display (%s); drawing into an invisible offscreen window\n",
               reason.c_str());
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  LogError("window: the offscreen video driver does not start either: " + std::string(SDL_GetError()));
  return false;
}

enum PointerKind { kDown, kMove, kUp };

// Letters and digits are mapped by their distance from the first one, so Key::A onwards and
// Key::Num0 onwards must stay contiguous and in order: SDLK_c is 2 past SDLK_a and gives Key::A +
// 2. Keycodes follow the keyboard layout, not the physical position. Unknown tells PumpEvents to
// inject no key.
Key MapKey(SDL_Keycode k) {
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
    default: return Key::Unknown;
  }
}

// Backspace edits the focused text field instead of going back.
bool TextFieldHasFocus() {
  // With no event system there is no field to edit, so Backspace then means back.
  EventSystem* events = EventSystem::Current();
  return events && events->IsEditingText();
}


// CreateSdlWindow fills the public fields step by step. The destructor copes with a half-built
// object (null window or context) but does end the video subsystem, so an instance may be made
// only after InitVideo succeeded.
class SdlWindow final : public Window {
 public:
  ~SdlWindow() override;
  const std::string& VideoDriver() const override { return driver_; }
  void GetDrawableSize(int& width, int& height) const override;
  void GetSize(int& width, int& height) const override;
  WindowEvents PumpEvents() override;
  void Swap() override;
  bool IsFullscreen() const override { return fullscreen_; }
  void SetFullscreen(bool fullscreen) override;
  bool IsGles() const override { return gles_; }
  bool HasVsync() const override { return vsync_; }
  float Dpi() const override { return dpi_; }
  int RefreshRate() const override { return refreshRate_; }

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  bool fullscreen_ = false;
  bool gles_ = false;
  // True only when the driver accepted the swap interval, not merely when it was asked for.
  bool vsync_ = false;
  bool pointerEnabled_ = true;
  float dpi_ = 96.0f;
  int refreshRate_ = 60;
  // The left button went down and was accepted; finger events are ignored until it comes up.
  bool pointerHeldByMouse_ = false;
  // Means something only while fingerActive_ is true; events of other fingers are ignored during
  // that time.
  long long primaryFinger_ = -1;
  bool fingerActive_ = false;

 private:
  void HandlePointer(float x, float y, int kind);
};

// Keeps the size it was given, which serves as both window and drawable size, and yields no
// events.
class NullWindow final : public Window {
 public:
  NullWindow(int width, int height) : width_(width), height_(height) {}
  const std::string& VideoDriver() const override { return driver_; }
  void GetDrawableSize(int& width, int& height) const override { width = width_, height = height_; }
  void GetSize(int& width, int& height) const override { width = width_, height = height_; }
  WindowEvents PumpEvents() override { return {}; }
  void Swap() override {}
  bool IsFullscreen() const override { return false; }
  void SetFullscreen(bool) override {}
  bool IsGles() const override { return false; }
  bool HasVsync() const override { return false; }
  float Dpi() const override { return 96.0f; }
  int RefreshRate() const override { return 60; }

 private:
  std::string driver_ = "null";
  int width_, height_;
};

}  // namespace

std::unique_ptr<Window> CreateNullWindow(int width, int height) {
  return std::make_unique<NullWindow>(width, height);
}

std::unique_ptr<Window> CreateSdlWindow(const WindowOptions& options) {
  if (!InitVideo()) return nullptr;
  auto w = std::make_unique<SdlWindow>();
  // The driver really running, which may be the offscreen fallback. The null check matters because
  // a std::string cannot be built from a null pointer.
  w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  w->gles_ = options.gles;
  w->pointerEnabled_ = options.pointer;
  // Attributes are global to SDL and outlive a window, so leftovers are cleared first. All of them
  // must be set before SDL_CreateWindow, which may choose the pixel format from them.
  SDL_GL_ResetAttributes();
  if (options.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    LogError("window: cannot create a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
             " window: " + SDL_GetError());
    // Dropping the half-built window runs its destructor, which ends the video subsystem again;
    // the error text has been logged by then.
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    LogError(std::string("window: cannot create an ") + (options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
             " context: " + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Done once the context exists, since the driver's modules are loaded by then.
  PinGlDriverModules();
  // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. When vsync
  // is not wanted or is refused, the interval is set to 0 explicitly instead of relying on the
  // driver's default.
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  int display = SDL_GetWindowDisplayIndex(w->window_);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  // The defaults of 96 dpi and 60 Hz stay when SDL cannot tell; a refresh rate of 0 is its way of
  // saying unknown.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) w->dpi_ = ddpi;
  SDL_DisplayMode mode;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    w->refreshRate_ = mode.refresh_rate;
  return w;
}

// The context goes before its window, and both before the subsystem. The last call balances the
// successful SDL_InitSubSystem in InitVideo.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::GetDrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void SdlWindow::GetSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // The flag follows only a successful switch, so after a failure the same request is tried again
  // instead of being skipped as already done.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
  else
    LogWarning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
}

void SdlWindow::HandlePointer(float x, float y, int kind) {
  if (!pointerEnabled_) return;
  // SDL gives window points from the top left; Input wants pixels from the bottom left.
  int ww = 1, wh = 1;
  GetSize(ww, wh);
  // A 720 x 960 point window on a 1440 x 1920 screen gives a factor of 2 both ways: point (100,
  // 60) becomes pixel (200, 1920 - 120) = (200, 1800). The lower bound of 1 avoids dividing by a
  // zero window size.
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

// Empties SDL's queue in one call. Input is injected in the order it arrived, while the returned
// flags sum up the whole batch.
WindowEvents SdlWindow::PumpEvents() {
  WindowEvents out;
  SDL_Event e;
  Input& in = Input::Instance();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = true;
        // The last focus change wins: lost and then gained within one batch reports only gained.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focusLost = true, out.focusGained = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true, out.focusLost = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
        pointerHeldByMouse_ = true;
        HandlePointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), kDown);
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only if its press was accepted, so a button pressed while a finger held
        // the pointer sends no stray release.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerHeldByMouse_) break;
        pointerHeldByMouse_ = false;
        HandlePointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), kUp);
        break;
      case SDL_MOUSEMOTION:
        // Moves pass without a button held too, so hovering reaches Input.
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
        HandlePointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), kMove);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The mouse's own touch copies (SDL_MOUSE_TOUCH_EVENTS) are the mouse again.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || pointerHeldByMouse_) break;
        int ww = 1, wh = 1;
        GetSize(ww, wh);
        // Finger positions come as fractions of the window, while HandlePointer takes window
        // points: 0.25 across 720 points is 180.
        float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
        // The first finger takes the pointer. When it lifts, a finger still resting does not take
        // over; the next touch down does.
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
        // Repeats are left out, or holding F11 would keep flipping the mode.
        if (down && !e.key.repeat && code == SDLK_F11) SetFullscreen(!IsFullscreen());
        if (down && !e.key.repeat && code == SDLK_AC_BACK) in.InjectBackKey();
        // Backspace edits text while a text field has focus; otherwise it is the back key.
        if (down && !e.key.repeat && code == SDLK_BACKSPACE && !TextFieldHasFocus()) in.InjectBackKey();
        Key key = MapKey(code);
        // Backspace and F11 handled above go on to here as well, so Backspace can arrive both as
        // the back key and as Key::Backspace. Auto-repeat is dropped: a held key gives one press
        // and one release.
        if (key != Key::Unknown && !e.key.repeat) in.InjectKey(key, down);
        break;
      }
      case SDL_TEXTINPUT:
        in.InjectText(e.text.text);
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace eng
