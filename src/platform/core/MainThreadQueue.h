#pragma once
// The one way from another thread onto the main thread.
//
// Any thread posts closures; the main loop drains the queue once at the start of
// every frame (before the world steps), so a closure runs on the main thread
// between two frames, never in the middle of one.
//
// Order: closures posted by one thread run in the order that thread posted
// them. Closures from different threads interleave in the order the queue
// received them.
//
// Owners: a closure posted with an owner handle runs only if the owner is still
// alive when its turn comes. The check happens on the main thread at drain time
// (objects die on the main thread), so a closure never runs on a dead owner and
// the posting thread never reads the owner itself: it only copies the handle.
// A closure posted with an empty handle is dropped. Callbacks that come back later
// than the current frame must use the owner form instead of capturing `this`.
//
// Lifetime: the queue lives for the whole process. ResetServices and
// ShutdownServices discard closures still waiting (destroyed on the main thread,
// unrun). Closures are destroyed on the main thread right after they run or are
// dropped.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Object.h"

namespace eng {

class MainThreadQueue {
 public:
  static MainThreadQueue& Instance();

  // Any thread. Runs `fn` on the main thread at a later Drain(), in posting order per thread.
  void Post(std::function<void()> fn);
  // Any thread. Dropped (never run) if `owner` is destroyed by the time it would run.
  template <typename T>
  void Post(const Handle<T>& owner, std::function<void()> fn) {
    PostOwned(owner.Life(), std::move(fn));
  }
  // Main thread: runs everything posted before the call; closures posted while draining run
  // at the next Drain. Returns how many closures ran (dropped ones do not count). A Drain
  // called from inside a running closure does nothing and returns 0.
  std::size_t Drain();

  // Main thread: destroys every waiting closure without running it. Returns how many.
  std::size_t Clear();
  // Any thread: closures waiting for the next Drain.
  std::size_t Pending() const;

  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

 private:
  MainThreadQueue() = default;
  ~MainThreadQueue() = default;

  struct Entry {
    std::shared_ptr<ObjectLife> owner;  // null: no owner
    bool owned = false;                 // posted with an owner (empty handle: dropped)
    std::function<void()> fn;
  };
  void PostOwned(std::shared_ptr<ObjectLife> owner, std::function<void()> fn);

  mutable std::mutex mutex_;
  std::vector<Entry> waiting_;  // guarded by mutex_
  std::vector<Entry> running_;  // main thread only; reused to keep its capacity
  bool draining_ = false;       // main thread only
};

}  // namespace eng
