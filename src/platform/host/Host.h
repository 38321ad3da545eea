#pragma once
// The host: the one place that builds the systems of a run and runs its main
// loop. Headless and windowed runs are built the same way; they differ only in
// the devices and the clock:
//
//                 windowed                    headless
//   window        SDL window (Window.h)       null window (no display)
//   graphics      OpenGL device               null device (counts, draws nothing)
//   audio         SDL mixer device            null device (no sound card)
//   clock         real frame times, paced     virtual: every frame exactly 1/fps
//
// Everything else is the same object graph in both: the physics world, the UI
// event system (pointer events reach buttons headless exactly as in a window),
// the renderer and UI renderer in the world's Render slot, the particle, audio
// and render components, the screen facts.
//
// Use from main, on the main thread:
//   eng::HostOptions o;  o.headless = ...;  o.frames = ...;
//   auto host = eng::Host::Create(world, o);   // null when no window can be had
//   world.LoadScene("...");
//   return host->Run();
// The host adds its systems to `world` and removes them when destroyed; the
// world must outlive it. One host per process at a time.
//
// Plugging in (automation, tools): AddFrameHook runs a callback every frame
// after the window's events were read into Input and before World::Step, so a
// hook can inject pointer and key events (Input::Instance().Inject...), read or
// fix the wall clock (WallClock.h), inspect the world, and end the run
// (RequestQuit). RequestScreenshot saves the next drawn frame before it is
// shown. IsHeadless tells the mode; Loop gives the running main loop.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/MainLoop.h"

namespace eng {

class World;
class Window;
class AudioDevice;
class GraphicsDevice;
class Renderer;
class UiRenderer;
class EventSystem;
class PhysicsWorld;
struct Bitmap;

struct HostOptions {
  bool headless = false;
  std::int64_t frames = -1;  // stop after this many frames; -1: never
  float virtualFps = 30.0f;  // the headless clock's frame rate
  int width = 540;
  int height = 960;
  // Headless: take width x height as the screen size (else the screen facts
  // already set are kept; a window always tells its own).
  bool sizeGiven = false;
  bool fullscreen = false;
  bool hidden = false;
  bool gles = false;
  // Windowed runs are paced to Time's target frame rate, or to the display's
  // refresh rate when none is set; vsync is asked for where the display has it
  // and a sleep holds the pace where it does not. Off: as fast as possible.
  bool paced = true;
  bool audio = true;
  // False: the window's mouse and touch events are dropped (a script drives the pointer).
  bool windowPointer = true;
  // Insets of a simulated safe area in pixels: left, top, right, bottom.
  std::optional<glm::ivec4> safeAreaInsets;
  std::string screenshotFile;   // written after frame `screenshotFrame` is drawn; the run then ends
  int screenshotFrame = 1;      // 1 = the first frame
  int benchFrames = 0;          // > 0: print frame-time figures after this many frames and end
};

// Registers the components of every engine module (core, physics, UI, render,
// audio, particles) and the UI's links to the renderer. Safe to call again.
void RegisterEngineComponents();

class Host final : public Presenter {
 public:
  // Null (logged) when a windowed run can have no window or GL context.
  static std::unique_ptr<Host> Create(World& world, const HostOptions& options);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host alive now, or null.
  static Host* Current();

  // Runs the main loop until the frame limit, a quit request or the window's
  // close; returns the exit code.
  int Run();
  // Ends the run after the current frame (also before Run: it then returns at once).
  void RequestQuit(int exitCode = 0);
  // The running loop; null outside Run.
  MainLoop* Loop() { return loop_; }

  // A callback for every frame, after the events were read and before the world
  // steps. Returns an id for RemoveFrameHook. Hooks may add or remove hooks.
  using FrameHook = std::function<void(Host&)>;
  int AddFrameHook(FrameHook hook);
  void RemoveFrameHook(int id);
  // Called before every frame, before the window's events are read; the time it
  // takes is not counted into the next frame's delta (a driver waiting for its
  // next command on standard input). One at a time.
  void SetBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
  bool QuitRequested() const { return quitBeforeRun_.has_value() || (loop_ && loop_->QuitRequested()); }

  // Saves the next frame drawn as a PNG before it is shown and then calls
  // `done` with the outcome (false headless: the null device draws no pixels).
  void RequestScreenshot(std::string file, std::function<void(bool written)> done = {});
  // The last drawn frame as pixels, top row first (false headless).
  bool ReadFrame(Bitmap& out);

  bool IsHeadless() const { return options_.headless; }
  World& GetWorld() { return world_; }
  Window& GetWindow() { return *window_; }
  GraphicsDevice& Device() { return *device_; }
  Renderer& GetRenderer() { return *renderer_; }
  UiRenderer& GetUiRenderer() { return *ui_; }
  PhysicsWorld& Physics() { return *physics_; }
  // Windowed: null until the first frame has been presented (the sound card is
  // probed then). Headless: the null device.
  AudioDevice* Audio() { return audio_.get(); }
  int PresentedFrames() const { return presented_; }
  // True after the --screenshot file was written; false while pending or when it failed.
  bool ScreenshotWritten() const { return screenshotWritten_; }

  // Presenter: reads window events into Input and runs the frame hooks; false
  // once the window was closed. Present shows the frame the world just drew.
  bool PumpEvents() override;
  void Present() override;
  bool RealTime() const override { return !options_.headless; }
  double PaceInterval() const override;

  struct FrameTimes {
    int frames = 0;
    double meanMs = 0, p50Ms = 0, p95Ms = 0, maxMs = 0;
    double firstFrameMs = 0;  // from the host's creation to the first present
  };
  FrameTimes Timing() const;

 private:
  Host(World& world, const HostOptions& options);
  void UpdateScreenFacts();
  void PrintBenchFigures();
  void TakeScreenshots();

  World& world_;
  HostOptions options_;
  Host* previous_ = nullptr;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GraphicsDevice> device_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioDevice> audio_;
  MainLoop* loop_ = nullptr;
  std::optional<int> quitBeforeRun_;
  std::function<void()> beforeFrame_;
  struct Hook {
    int id;
    FrameHook fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  struct Shot {
    std::string file;
    std::function<void(bool)> done;
  };
  std::vector<Shot> shots_;
  int presented_ = 0;
  bool screenshotWritten_ = false;
  bool benchPrinted_ = false;
  bool audioPending_ = false;
  std::chrono::steady_clock::time_point created_;
  std::chrono::steady_clock::time_point lastPresent_;
  double firstFrameMs_ = 0;
  double firstFrameProcessMs_ = -1;
  std::vector<double> frameMs_;
};

}  // namespace eng
