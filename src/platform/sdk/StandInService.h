#pragma once
// Base of the desktop stand-ins for platform services (advertising id, native
// plug-in calls, ads, analytics, social...). A stand-in answers a request the way
// the real service would: later, from a thread of its own, and the answer reaches
// the caller on the main thread. Tests switch how it answers.
//
// Modes (SetMode; thread-safe, read when a request is made):
//   Immediate  the answer is queued before the request returns; it runs at the
//              next MainThreadQueue::Drain (never inside the request call).
//   Delayed    the answer is queued by the worker thread after Delay() (default).
//   Fail       the failure answer is queued by the worker thread after Delay().
//   Silent     no answer ever; both closures are destroyed at once.
// A stand-in that was given no mode of its own (SetMode) answers in the process
// default mode (SetDefaultMode, Delayed unless the host sets another), read at
// each request: a headless run sets Immediate once at start, so every stand-in,
// also one made later or one added to the code later, answers by the next frame.
//
// Threads: one worker thread per stand-in, started by the first delayed or
// failing request and kept until Shutdown. The worker only waits and hands the
// closures over to MainThreadQueue: it never runs them. Answers therefore run on
// the main thread only, in due-time order (equal due times in request order).
// Request, the setters and the queries may be called from any thread.
//
// Ownership: a derived class turns a request into two closures, the answer and
// the failure (see Answer), which own everything they need (reply data, the
// caller's callback). They must not capture the stand-in itself: the stand-in may
// be gone when they run. With an owner handle (the requesting object), the answer
// is dropped if the owner has died by the time it would run.
//
// Lifetime: Shutdown (also run by the destructor) stops the worker, destroys
// the answers not yet handed over (never run) and joins the thread. Answers
// already handed over stay in MainThreadQueue, which ResetServices and
// ShutdownServices discard. A derived class that is a process-wide instance is
// reached as `T::Instance()` and registered with ServiceInstance, so tests reset
// it with ResetServices and the process tears it down at exit.
//
// WaitIdle blocks until every delayed or failing answer requested so far has
// been handed over (Silent ones are never waited for); a test then drains the
// queue to run them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"

namespace eng {

class StandInService {
 public:
  enum class Mode { Immediate, Delayed, Fail, Silent };
  static constexpr std::chrono::milliseconds kDefaultDelay{20};

  explicit StandInService(std::string name);
  virtual ~StandInService();
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  // The mode of every stand-in that has none of its own. Thread-safe; meant to be
  // set once by the host before the first frame (tests that change it put it back).
  static void SetDefaultMode(Mode mode);
  static Mode DefaultMode();

  const std::string& Name() const { return name_; }
  void SetMode(Mode mode);
  // The mode requests are answered in: its own if set, else the default.
  Mode GetMode() const;
  void SetDelay(std::chrono::milliseconds delay);
  std::chrono::milliseconds Delay() const;
  // Requests made since construction or the last ResetStandIn.
  int NumRequests() const;

  void WaitIdle();
  // Stops and joins the worker, destroying answers not yet handed over. Further
  // requests are answered as Silent. Idempotent.
  void Shutdown();
  // Tests: WaitIdle, then no mode of its own (the default mode again), the default
  // delay and a zero request count.
  void ResetStandIn();

 protected:
  // Counts a request and schedules `answer` or `failure` (on the main thread) as
  // the mode says. Either may be empty (nothing to run in that case).
  void Answer(std::function<void()> answer, std::function<void()> failure);
  // As above; dropped at run time if `owner` has died.
  void Answer(Handle<Object> owner, std::function<void()> answer, std::function<void()> failure);

 private:
  struct Pending {
    std::chrono::steady_clock::time_point due;
    std::uint64_t sequence;
    Handle<Object> owner;
    bool owned;
    std::function<void()> fn;
  };
  // Heap order: the earliest due (then the earliest request) on top.
  struct Later {
    bool operator()(const Pending& a, const Pending& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  void Schedule(bool owned, Handle<Object> owner, std::function<void()> answer, std::function<void()> failure);
  void Run();
  static void HandOver(Pending& p);

  const std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // worker: new work or stop
  std::condition_variable idle_;  // WaitIdle: nothing left to hand over
  std::vector<Pending> pending_;  // a heap (Later); closures are moved, never copied
  std::size_t handingOver_ = 0;  // popped by the worker, not yet in the queue
  std::uint64_t nextSequence_ = 0;
  std::optional<Mode> mode_;  // empty: the process default
  std::chrono::milliseconds delay_ = kDefaultDelay;
  int numRequests_ = 0;
  bool stopped_ = false;
  std::thread worker_;
};

}  // namespace eng
