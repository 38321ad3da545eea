#include "platform/render/Window.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "platform/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <fstream>

// Mesa's software rasteriser keeps JIT-compiled shader code and a few driver
// tables until the process ends, and libdbus (which SDL opens) its connection
// state; LeakSanitizer reports both as leaks. They are those libraries' own
// process-long allocations, so these modules are left out of leak reports.
extern "C" const char* __lsan_default_suppressions() {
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
    auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (path.find("/dri/") == std::string::npos && path.find("libLLVM") == std::string::npos &&
        path.find("_mesa") == std::string::npos && path.find("libglapi") == std::string::npos &&
        path.find("libgallium") == std::string::npos)
      continue;
    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}
#else
void PinGlDriverModules() {}
#endif

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

bool InitVideo() {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (!(forced && *forced) && !HasDisplay()) {
    std::fprintf(stderr, "longshot: no display found (DISPLAY is not set); drawing into an invisible offscreen window\n");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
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

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  if (!InitVideo()) return nullptr;
  std::unique_ptr<Window> w(new Window());
  w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  w->gles_ = options.gles;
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
  PinGlDriverModules();
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  int display = SDL_GetWindowDisplayIndex(w->window_);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) w->dpi_ = ddpi;
  SDL_DisplayMode mode;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    w->refreshRate_ = mode.refresh_rate;
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::GetDrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void Window::GetSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
  else
    LogWarning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
}

}  // namespace eng
