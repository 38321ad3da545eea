/*
 * Turns each request into a time-stamped entry on a heap, which a worker thread pops when due and
 * posts to MainThreadQueue. Schedule is the way in and HandOver the way out; Immediate requests
 * skip the heap and the worker. One mutex guards the heap, the counters and the settings, and is
 * released around each post. Setting stopped_ in Shutdown ends Run, releases WaitIdle and turns
 * later requests Silent.
 */
#include "platform/sdk/StandInService.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/core/MainThreadQueue.h"

namespace eng {

namespace {
std::atomic<StandInService::Mode> defaultMode{StandInService::Mode::Delayed};
}  // namespace

void StandInService::SetDefaultMode(Mode mode) { defaultMode.store(mode); }

StandInService::Mode StandInService::DefaultMode() { return defaultMode.load(); }

StandInService::StandInService(std::string name) : name_(std::move(name)) {}

StandInService::~StandInService() { Shutdown(); }

void StandInService::SetMode(Mode mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
}

StandInService::Mode StandInService::GetMode() const {
  std::lock_guard lock(mutex_);
  return mode_.value_or(DefaultMode());
}

void StandInService::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay < std::chrono::milliseconds::zero() ? std::chrono::milliseconds::zero() : delay;
}

std::chrono::milliseconds StandInService::Delay() const {
  std::lock_guard lock(mutex_);
  return delay_;
}

int StandInService::NumRequests() const {
  std::lock_guard lock(mutex_);
  return numRequests_;
}

void StandInService::Answer(std::function<void()> answer, std::function<void()> failure) {
  Schedule(false, nullptr, std::move(answer), std::move(failure));
}

void StandInService::Answer(Handle<Object> owner, std::function<void()> answer, std::function<void()> failure) {
  Schedule(true, std::move(owner), std::move(answer), std::move(failure));
}

void StandInService::HandOver(Pending& p) {
  // An empty closure still went through the heap and the count; there is just nothing to post.
  if (!p.fn) return;
  // The flag, not the handle, picks the overload, so a request made with an empty owner handle is
  // still posted as owned.
  if (p.owned) {
    MainThreadQueue::Instance().Post(p.owner, std::move(p.fn));
  } else {
    MainThreadQueue::Instance().Post(std::move(p.fn));
  }
}

void StandInService::Schedule(bool owned, Handle<Object> owner, std::function<void()> answer,
                              std::function<void()> failure) {
  std::unique_lock lock(mutex_);
  ++numRequests_;
  // Settled once per request: a later SetMode leaves entries already on the heap as they are.
  const Mode mode = stopped_ ? Mode::Silent : mode_.value_or(DefaultMode());
  if (mode == Mode::Silent) return;  // the closures die here, unrun
  Pending p{std::chrono::steady_clock::now() + delay_, nextSequence_++, std::move(owner), owned,
            mode == Mode::Fail ? std::move(failure) : std::move(answer)};
  if (mode == Mode::Immediate) {
    lock.unlock();
    HandOver(p);
    return;
  }
  pending_.push_back(std::move(p));
  std::push_heap(pending_.begin(), pending_.end(), Later{});
  // Started under the lock, so two threads making first requests cannot both start a worker.
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void StandInService::Run() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = pending_.front().due;
    // Each wake-up looks at the top again, because a newer request may be due sooner: with a 20 ms
    // entry waiting, a 5 ms one takes its place.
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::pop_heap(pending_.begin(), pending_.end(), Later{});
    Pending p = std::move(pending_.back());
    pending_.pop_back();
    // Counted while the lock is open; otherwise WaitIdle could see an empty heap before the answer
    // is in the queue.
    ++handingOver_;
    lock.unlock();
    HandOver(p);
    p.fn = nullptr;
    lock.lock();
    --handingOver_;
    if (pending_.empty() && handingOver_ == 0) idle_.notify_all();
  }
}

void StandInService::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopped_ || (pending_.empty() && handingOver_ == 0); });
}

void StandInService::Shutdown() {
  std::thread worker;
  // Swapped out so the closures are destroyed without the lock held; a second call finds both
  // empty.
  std::vector<Pending> dropped;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped.swap(pending_);
    worker.swap(worker_);
  }
  wake_.notify_all();
  idle_.notify_all();
  // Joined outside the lock, which Run needs in order to see stopped_ and leave.
  if (worker.joinable()) worker.join();
  // `dropped` is destroyed here, on the calling thread, unrun.
}

void StandInService::ResetStandIn() {
  WaitIdle();
  std::lock_guard lock(mutex_);
  mode_.reset();
  delay_ = kDefaultDelay;
  numRequests_ = 0;
}

}  // namespace eng
