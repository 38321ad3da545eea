/*
 * Hands closures to the main thread through two vectors. Posting appends to waiting_ under the
 * mutex. Drain swaps that vector with running_ and runs the batch unlocked, so a closure can
 * itself post without deadlock.
 */
#include "platform/core/MainThreadQueue.h"

#include <utility>

namespace eng {

MainThreadQueue& MainThreadQueue::Instance() {
  // Never destroyed: worker threads may still post while the process exits.
  static MainThreadQueue* queue = new MainThreadQueue();
  return *queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
  if (!fn) return;
  Entry entry{nullptr, false, std::move(fn)};
  std::lock_guard lock(mutex_);
  waiting_.push_back(std::move(entry));
}

void MainThreadQueue::PostOwned(std::shared_ptr<ObjectLife> owner, std::function<void()> fn) {
  if (!fn) return;
  Entry entry{std::move(owner), true, std::move(fn)};
  std::lock_guard lock(mutex_);
  waiting_.push_back(std::move(entry));
}

std::size_t MainThreadQueue::Drain() {
  if (draining_) return 0;
  draining_ = true;
  {
    std::lock_guard lock(mutex_);
    running_.swap(waiting_);
  }
  std::size_t ran = 0;
  for (std::size_t i = 0; i < running_.size(); ++i) {
    Entry& entry = running_[i];
    // An owned entry with an empty handle has a null owner and is skipped like one whose object is
    // gone.
    bool alive = !entry.owned || (entry.owner && entry.owner->object != nullptr);
    if (alive) {
      entry.fn();
      ++ran;
    }
    // Frees the captures before the next closure runs, not at the final clear().
    entry.fn = nullptr;
    entry.owner.reset();
  }
  running_.clear();
  draining_ = false;
  return ran;
}

std::size_t MainThreadQueue::Clear() {
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(waiting_);
  }
  return dropped.size();  // destroyed here, outside the lock
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

}  // namespace eng
