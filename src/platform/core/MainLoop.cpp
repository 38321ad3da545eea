#include "platform/core/MainLoop.h"

#include <chrono>
#include <thread>

#include "platform/core/KeyValueStore.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {
namespace {
MainLoop* g_loop = nullptr;
}

MainLoop::MainLoop(World& world, LoopOptions options) : world_(world), options_(options), previous_(g_loop) {
  g_loop = this;
}

MainLoop::~MainLoop() { g_loop = previous_; }

MainLoop* MainLoop::Current() { return g_loop; }

void MainLoop::RequestQuit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

void MainLoop::Frame(float realDelta) {
  // Replies from other threads land between frames, before anything of this one runs.
  MainThreadQueue::Instance().Drain();
  world_.Step(realDelta);
  // Values set this frame reach the disk at its end, never later.
  KeyValueStore::SaveLoadedIfDirty();
  ++framesRun_;
}

int MainLoop::Run() {
  using Clock = std::chrono::steady_clock;
  const float virtualDelta = options_.virtualFps > 0 ? 1.0f / options_.virtualFps : 1.0f / 30.0f;
  auto last = Clock::now();
  bool first = true;
  while (!quit_ && (options_.frames < 0 || framesRun_ < options_.frames)) {
    if (frameHook_) {
      // Time spent in the hook (a driver waiting for its next command) is not
      // frame time.
      auto hookStart = Clock::now();
      frameHook_();
      last += Clock::now() - hookStart;
      if (quit_) break;
    }
    if (!presenter_) {
      Frame(virtualDelta);
      continue;
    }
    if (!presenter_->PumpEvents()) break;
    auto now = Clock::now();
    float delta = first ? virtualDelta : std::chrono::duration<float>(now - last).count();
    first = false;
    last = now;
    Frame(delta);
    presenter_->Present();
    double interval = Time::Instance().TargetFrameInterval();
    if (interval > 0) {
      auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(due);
    }
  }
  return exitCode_;
}

}  // namespace eng
