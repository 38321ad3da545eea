#pragma once
// The window: where frames are shown and where pointer, key and text events
// come from. Two implementations exist: the SDL window with its OpenGL context
// (CreateSdlWindow) and the null window of headless runs (CreateNullWindow),
// which has a fixed size, shows nothing and never has events.
//
// The SDL window: with no display (no DISPLAY / WAYLAND_DISPLAY and no
// SDL_VIDEODRIVER given), or when the display cannot be opened, it falls back
// to SDL's offscreen driver, an invisible window that still renders, and says
// so on stderr. The context is OpenGL 3.3 core, or OpenGL ES 3.0 when asked.
//
// One window per process. Create, use and destroy it on the main thread; the
// context is current on that thread for the window's whole life.
#include <memory>
#include <string>

namespace eng {

struct WindowOptions {
  std::string title = "Longshot";
  int width = 540;   // portrait by default
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool hidden = false;
  bool gles = false;   // ask for an OpenGL ES 3.0 context
  bool vsync = false;  // ask for swaps in step with the display
  // False: mouse and touch events are dropped (a script owns the pointer, so a
  // stray mouse cannot change its run).
  bool pointer = true;
};

// What one PumpEvents call saw besides input.
struct WindowEvents {
  bool closed = false;
  bool resized = false;
  bool focusLost = false;
  bool focusGained = false;
};

class Window {
 public:
  virtual ~Window() = default;

  // "null", or SDL's video driver: "x11", "wayland", "offscreen"...
  virtual const std::string& VideoDriver() const = 0;
  bool IsOffscreen() const { return VideoDriver() == "offscreen"; }
  // Size in pixels of what is drawn into, and in window points.
  virtual void GetDrawableSize(int& width, int& height) const = 0;
  virtual void GetSize(int& width, int& height) const = 0;
  // Moves pending events into Input: the left mouse button and the first finger
  // are the primary pointer (pixels from the bottom left), keys, text, and the
  // back key (Escape, Android back, Backspace unless a text field has focus).
  virtual WindowEvents PumpEvents() = 0;
  // Shows the frame drawn since the last swap.
  virtual void Swap() = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsGles() const = 0;
  // True when swaps wait for the display (vsync was asked for and given).
  virtual bool HasVsync() const = 0;
  virtual float Dpi() const = 0;
  virtual int RefreshRate() const = 0;
};

// Null (logged with SDL's reason) when neither the display nor the offscreen
// driver gives a window with a context.
std::unique_ptr<Window> CreateSdlWindow(const WindowOptions& options);
std::unique_ptr<Window> CreateNullWindow(int width, int height);

}  // namespace eng
