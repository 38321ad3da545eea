#include "platform/core/MainLoop.h"

#include <algorithm>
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

double Presenter::PaceInterval() const { return Time::Instance().TargetFrameInterval(); }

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
  auto due = last;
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
    if (!presenter_->RealTime()) {
      Frame(virtualDelta);
      presenter_->Present();
      continue;
    }
    auto now = Clock::now();
    float delta = first ? virtualDelta : std::chrono::duration<float>(now - last).count();
    first = false;
    last = now;
    Frame(delta);
    presenter_->Present();
    // Frames start on a steady grid; a frame that ran late starts the grid anew
    // instead of being followed by a burst of catch-up frames.
    double interval = presenter_->PaceInterval();
    if (interval > 0) {
      auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      due = std::max(due + step, Clock::now());
      std::this_thread::sleep_until(due);
    }
  }
  return exitCode_;
}

}  // namespace eng
