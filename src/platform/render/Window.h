#pragma once
// The desktop window and its OpenGL context (SDL2).
//
// With no display (no DISPLAY / WAYLAND_DISPLAY and no SDL_VIDEODRIVER given),
// or when the display cannot be opened, the window falls back to SDL's
// offscreen driver, an invisible window that still renders, and says so on
// stderr. The context is OpenGL 3.3 core, or OpenGL ES 3.0 when asked.
//
// One window per process. Create, use and destroy it on the main thread; the
// context is current on that thread for the window's whole life.
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string title = "Longshot";
  int width = 540;   // portrait by default
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool hidden = false;
  bool gles = false;   // ask for an OpenGL ES 3.0 context
  bool vsync = false;
};

class Window {
 public:
  // Null (logged with SDL's reason) when neither the display nor the offscreen
  // driver gives a window with a context.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Sdl() const { return window_; }
  // Size in pixels of what GL draws into.
  void GetDrawableSize(int& width, int& height) const;
  void GetSize(int& width, int& height) const;
  void Swap();
  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  // "x11", "wayland", "offscreen"...
  const std::string& VideoDriver() const { return driver_; }
  bool IsOffscreen() const { return driver_ == "offscreen"; }
  bool IsGles() const { return gles_; }
  float Dpi() const { return dpi_; }
  int RefreshRate() const { return refreshRate_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  bool fullscreen_ = false;
  bool gles_ = false;
  float dpi_ = 96.0f;
  int refreshRate_ = 60;
};

}  // namespace eng
