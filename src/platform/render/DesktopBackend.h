#pragma once
// The desktop backend: window and GL context, SDL event pump feeding Input,
// the renderer in the world's Render slot, the audio device, screenshots and
// frame timing. The headless variant keeps the same shape with the null
// graphics device and no window or sound, so the frame runs the same code.
//
// Use from main, on the main thread:
//   auto backend = headless ? DesktopBackend::CreateHeadless(world, options)
//                           : DesktopBackend::Create(world, options);
//   if (!backend->IsHeadless()) loop.SetPresenter(backend.get());
// The backend adds its frame systems to `world` and removes them when destroyed;
// the world must outlive it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"

namespace eng {

class World;
class Window;
class AudioDevice;
class UiRenderer;
class EventSystem;

struct DesktopOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool hidden = false;
  bool gles = false;
  bool vsync = false;
  bool audio = true;
  // Insets of a simulated safe area in pixels: left, top, right, bottom.
  std::optional<glm::ivec4> safeAreaInsets;
  std::string screenshotFile;   // written after frame `screenshotFrame` is drawn
  int screenshotFrame = 1;      // 1 = the first frame
  int benchFrames = 0;          // > 0: print frame-time figures after this many frames
  // Adds a UI event system to the world when there is none yet (desktop only).
  bool ownEventSystem = true;
  // False: the window's mouse and touch events are dropped (a script owns the
  // pointer, so a stray mouse cannot change its run).
  bool windowPointer = true;
};

// Registers the components of the render, audio and particle modules.
void RegisterBackendComponents();

class DesktopBackend final : public Presenter {
 public:
  // Null (logged) when no window or GL context can be had.
  static std::unique_ptr<DesktopBackend> Create(World& world, const DesktopOptions& options);
  static std::unique_ptr<DesktopBackend> CreateHeadless(World& world, const DesktopOptions& options);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // Reads window and input events, feeding Input; false once the window was
  // closed. Also updates the screen facts after a resize.
  bool PumpEvents() override;
  // Shows the frame the world just rendered; writes the screenshot when due.
  void Present() override;

  bool IsHeadless() const { return window_ == nullptr; }
  Renderer& GetRenderer() { return *renderer_; }
  UiRenderer& GetUiRenderer() { return *ui_; }
  GraphicsDevice& Device() { return *device_; }
  Window* GetWindow() { return window_.get(); }
  // Null until the first frame has been presented (and headless).
  AudioDevice* Audio() { return audio_.get(); }
  int PresentedFrames() const { return presented_; }
  // True after the screenshot was written; false while pending or when it failed.
  bool ScreenshotWritten() const { return screenshotWritten_; }
  // The last frame as pixels, top row first (false headless).
  bool ReadFrame(struct Bitmap& out);

  struct FrameTimes {
    int frames = 0;
    double meanMs = 0, p50Ms = 0, p95Ms = 0, maxMs = 0;
    double firstFrameMs = 0;  // from the backend's creation to the first present
  };
  FrameTimes Timing() const;

 private:
  DesktopBackend(World& world, const DesktopOptions& options);
  void UpdateScreenFacts();
  void HandlePointer(float x, float y, int kind);
  void PrintBenchFigures() const;

  World& world_;
  DesktopOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GraphicsDevice> device_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<AudioDevice> audio_;
  int presented_ = 0;
  bool screenshotWritten_ = false;
  bool benchPrinted_ = false;
  bool audioPending_ = false;
  bool pointerHeldByMouse_ = false;
  long long primaryFinger_ = -1;
  bool fingerActive_ = false;
  std::chrono::steady_clock::time_point created_;
  std::chrono::steady_clock::time_point lastPresent_;
  double firstFrameMs_ = 0;
  double firstFrameProcessMs_ = -1;
  std::vector<double> frameMs_;
};

}  // namespace eng
