#include "platform/sdk/AdvertisingId.h"

namespace eng {

AdvertisingId& AdvertisingId::Get() {
  static AdvertisingId service;
  return service;
}

AdvertisingId::~AdvertisingId() { WaitIdle(); }

void AdvertisingId::Request(Callback onReply) {
  AdvertisingIdReply reply;
  Mode mode;
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(mutex_);
    ++numRequests_;
    mode = mode_;
    delay = delay_;
    reply.id = id_;
    reply.trackingEnabled = trackingEnabled_;
  }
  if (mode == Mode::Silent || !onReply) return;
  if (mode == Mode::Fail) reply = AdvertisingIdReply{"", false, "the advertising id is not available"};
  if (mode == Mode::Sync) {
    onReply(reply);
    return;
  }
  // Started under the lock so that a concurrent WaitIdle cannot miss it.
  std::lock_guard lock(mutex_);
  threads_.emplace_back([onReply = std::move(onReply), reply, delay] {
    std::this_thread::sleep_for(delay);
    onReply(reply);
  });
}

void AdvertisingId::SetMode(Mode mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
}

void AdvertisingId::SetAnswer(std::string id, bool trackingEnabled) {
  std::lock_guard lock(mutex_);
  id_ = std::move(id);
  trackingEnabled_ = trackingEnabled;
}

void AdvertisingId::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

int AdvertisingId::NumRequests() const {
  std::lock_guard lock(mutex_);
  return numRequests_;
}

void AdvertisingId::WaitIdle() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
}

void AdvertisingId::Reset() {
  WaitIdle();
  std::lock_guard lock(mutex_);
  mode_ = Mode::Async;
  id_ = kDefaultId;
  trackingEnabled_ = false;
  delay_ = std::chrono::milliseconds(20);
  numRequests_ = 0;
}

}  // namespace eng
