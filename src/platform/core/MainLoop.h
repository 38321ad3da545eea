#pragma once
// The main loop: runs World::Step frame after frame until the frame limit, a quit
// request, or the presenter (the desktop window) reports that it closed.
//
// Headless (no presenter): a virtual clock, every frame exactly 1/fps seconds,
// run as fast as the machine goes. With a presenter: real frame times, paced to
// Time::TargetFrameRate() (unlimited when -1); events are pumped before each
// frame and the frame is presented after it. Main thread only.
#include <cstdint>
#include <functional>

namespace eng {

class World;

// What the desktop backend provides to the loop.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Moves window and input events into Input; false when the user closed the window.
  virtual bool PumpEvents() = 0;
  // Shows the frame the world's render systems drew.
  virtual void Present() = 0;
};

struct LoopOptions {
  std::int64_t frames = -1;  // stop after this many frames; -1: never
  float virtualFps = 30.0f;  // headless frame rate
};

class MainLoop {
 public:
  MainLoop(World& world, LoopOptions options);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The running loop, if any.
  static MainLoop* Current();

  void SetPresenter(Presenter* presenter) { presenter_ = presenter; }
  // Called by Run before every frame, before events are pumped (a script driver
  // injects input and checks conditions here); it may call RequestQuit. The
  // time it takes does not count into the next frame's real delta.
  void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  // Runs to the end and returns the exit code.
  int Run();
  // One frame of `realDelta` seconds (tests drive frames themselves).
  void Frame(float realDelta);
  // Ends the loop after the current frame.
  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return quit_; }
  std::int64_t FramesRun() const { return framesRun_; }

 private:
  World& world_;
  LoopOptions options_;
  Presenter* presenter_ = nullptr;
  std::function<void()> frameHook_;
  MainLoop* previous_ = nullptr;
  bool quit_ = false;
  int exitCode_ = 0;
  std::int64_t framesRun_ = 0;
};

}  // namespace eng
