#pragma once
// Routines: functions that run across frames, written as C++20 coroutines.
//
//   eng::Routine Blink(eng::Handle<eng::Node> node) {
//     for (int i = 0; i < 3; ++i) {
//       co_await eng::WaitSeconds(0.5f);
//       if (node) node->SetActive(!node->IsActiveSelf());
//     }
//   }
//   scheduler.Start(ownerComponent, Blink(node));
//
// A function returning Routine does nothing until it is started by a
// RoutineScheduler (or awaited by a running routine). Start runs it at once up
// to its first wait; from then on the scheduler resumes it:
//   NextFrame()          in the next frame's routines slot
//   WaitSeconds(s)       in the first routines slot after s seconds of game time
//                        (scaled; never in the frame it began waiting, so 0 waits
//                        one frame)
//   WaitRealSeconds(s)   the same in real time (runs while the time scale is 0)
//   EndOfFrame()         at the end of the current frame (TickEndOfFrame)
//   WaitUntil(p)         in the first routines slot, from the next frame on, where
//                        p() is true; WaitWhile(p) where p() is false (a condition
//                        that captures anything with a destructor is named
//                        before the co_await: see RoutineCondition)
//   co_await routine     runs the nested routine at once, resumes when it ends
//
// Ownership and lifetime: the scheduler owns the coroutine frames. A routine is
// stopped, and its frame destroyed (locals' destructors run, nested routines
// destroyed too), when Stop / StopAll is called, when its owner is destroyed, or
// when the scheduler's owner-running predicate reads false for its owner; these
// are checked before every resumption, so a stopped routine's code never runs
// again. A routine may stop itself or others; a frame that is executing is
// destroyed once it suspends.
//
// Member functions make good routines (`this` is kept in the frame, and the owner
// check stops the routine before `this` dies). Do not make a capturing lambda a
// routine: its captures die with the lambda object, not with the frame; pass what
// it needs as parameters instead (they are copied into the frame).
//
// An exception leaving a routine is logged (type Exception) and ends its whole
// chain. Main thread only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace eng {

namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(CoHandle self) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    std::exception_ptr exception;

    Routine get_return_object() noexcept { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };

  // Awaiting a routine from another one.
  struct Awaiter {
    CoHandle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // False once moved from (started) or default-constructed.
  bool IsValid() const { return static_cast<bool>(handle_); }
  bool IsDone() const { return !handle_ || handle_.done(); }

  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(CoHandle h) : handle_(h) {}
  CoHandle Release() { return std::exchange(handle_, {}); }
  CoHandle handle_;
};

// --- waits ---------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// A condition for WaitUntil / WaitWhile: a named callable (copied), or a
// temporary whose copy and destruction are trivial (captures of `this`, plain
// values, references). GCC 12 miscompiles a lambda that is written inside a
// co_await operand when it captures something with a destructor (a shared_ptr,
// a Handle, a string): the capture is copied into the wrong place and destroyed
// twice, which frees shared state under its other owners. Such a condition
// must be named first:
//   auto loaded = [request] { return request->done; };
//   co_await WaitUntil(loaded);
template <typename F>
concept RoutineCondition = std::is_convertible_v<F, std::function<bool()>> &&
                           (std::is_lvalue_reference_v<F> || std::is_trivially_copyable_v<std::remove_cvref_t<F>>);

struct WaitUntil {
  template <RoutineCondition F>
  explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  template <RoutineCondition F>
  explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) noexcept;
  void await_resume() const noexcept {}
};

// --- scheduler -----------------------------------------------------------

using RoutineId = std::int64_t;  // 0: none

// Runs routines. Owned by the world (one per world); the main loop calls Tick in
// the routines slot and TickEndOfFrame at the end of each frame. Destroying the
// scheduler destroys every routine frame it holds. Main thread only.
class RoutineScheduler {
 public:
  // Whether routines of `owner` may go on (installed by the world, e.g. "the
  // component is enabled and its node active"). Called with live owners only.
  using OwnerRunning = std::function<bool(Object* owner)>;

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void SetOwnerRunning(OwnerRunning predicate) { ownerRunning_ = std::move(predicate); }

  // Runs `routine` up to its first wait and returns its id. An empty owner means
  // the routine belongs to no object. Returns 0, without running it, when the
  // routine is empty, or the owner is destroyed or not running (logged).
  RoutineId Start(const Handle<Object>& owner, Routine routine);
  RoutineId Start(Routine routine) { return Start(Handle<Object>(), std::move(routine)); }

  // True when a running routine was stopped.
  bool Stop(RoutineId id);
  // Every routine of `owner` (compared by identity, so a dead owner works too).
  int StopAll(const Handle<Object>& owner);
  void StopAll();

  bool IsRunning(RoutineId id) const;
  // Running routines, in total or of one owner.
  std::size_t Count() const;
  std::size_t Count(const Handle<Object>& owner) const;

  // The routines slot: `scaledDelta` counts for WaitSeconds, `realDelta` for WaitRealSeconds.
  void Tick(float scaledDelta, float realDelta);
  // The end-of-frame slot: resumes EndOfFrame waits.
  void TickEndOfFrame();

 private:
  bool OwnerOk(detail::RoutineTask& task) const;
  void Resume(detail::RoutineTask& task);
  void Finish(detail::RoutineTask& task);
  void Compact();

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  OwnerRunning ownerRunning_;
  RoutineId nextId_ = 1;
  std::uint64_t frame_ = 0;
  bool tickedThisFrame_ = false;
  int walking_ = 0;  // > 0 while tasks_ is being walked
  bool shuttingDown_ = false;
};

}  // namespace eng
