#pragma once
// Stand-in for the platform's advertising-identifier request. Like the real
// service it answers on a thread of its own, after a short delay, with the id,
// whether ad tracking is allowed, and an error text (empty on success).
//
// The desktop has no advertising id: by default the answer is the all-zero id
// with tracking off, as a device that limits ad tracking reports. Tests set the
// answer and switch the mode: Async (default), Sync (the callback runs before
// Request returns, on the caller's thread), Fail (an error answer, from the
// service's thread) or Silent (never answers).
//
// Callbacks run on the service's thread: hand work to the main thread through
// a locked queue. WaitIdle() joins the answers still under way; call it before
// whatever the callbacks post to goes away. Any thread may call; thread-safe.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

struct AdvertisingIdReply {
  std::string id;
  bool trackingEnabled = false;
  std::string error;
};

class AdvertisingId {
 public:
  enum class Mode { Async, Sync, Fail, Silent };
  using Callback = std::function<void(const AdvertisingIdReply& reply)>;

  static AdvertisingId& Get();

  AdvertisingId() = default;
  ~AdvertisingId();
  AdvertisingId(const AdvertisingId&) = delete;
  AdvertisingId& operator=(const AdvertisingId&) = delete;

  void Request(Callback onReply);

  void SetMode(Mode mode);
  void SetAnswer(std::string id, bool trackingEnabled);
  void SetDelay(std::chrono::milliseconds delay);
  int NumRequests() const;
  void WaitIdle();
  // WaitIdle, then the default mode, answer, delay and count.
  void Reset();

  static constexpr const char* kDefaultId = "00000000-0000-0000-0000-000000000000";

 private:
  mutable std::mutex mutex_;
  Mode mode_ = Mode::Async;
  std::string id_ = kDefaultId;
  bool trackingEnabled_ = false;
  std::chrono::milliseconds delay_{20};
  int numRequests_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace eng
