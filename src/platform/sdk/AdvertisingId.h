#pragma once
// Stand-in for the platform's advertising-identifier request: the answer is the
// id, whether ad tracking is allowed, and an error text (empty on success). It
// answers on the main thread, by default a short delay after the request (see
// StandInService for the modes, threads and lifetime).
//
// The desktop has no advertising id: by default the answer is the all-zero id
// with tracking off, as a device that limits ad tracking reports. Tests set the
// answer (SetAnswer) and the mode; a failing request answers with an error and
// no id. Any thread may call.
#include <functional>
#include <string>

#include "platform/sdk/StandInService.h"

namespace eng {

struct AdvertisingIdReply {
  std::string id;
  bool trackingEnabled = false;
  std::string error;
};

class AdvertisingId : public StandInService {
 public:
  using Callback = std::function<void(const AdvertisingIdReply& reply)>;

  // The process-wide stand-in.
  static AdvertisingId& Instance();

  AdvertisingId() : StandInService("AdvertisingId") {}
  ~AdvertisingId() override = default;

  // `onReply` runs on the main thread (at a MainThreadQueue drain) unless the mode is Silent.
  void Request(Callback onReply);
  // As Request; the reply is dropped if `owner` has died by then.
  void Request(Handle<Object> owner, Callback onReply);

  void SetAnswer(std::string id, bool trackingEnabled);
  // ResetStandIn, then the default answer.
  void Reset();

  static constexpr const char* kDefaultId = "00000000-0000-0000-0000-000000000000";
  static constexpr const char* kUnavailable = "the advertising id is not available";

 private:
  AdvertisingIdReply CurrentAnswer() const;

  mutable std::mutex answerMutex_;
  std::string id_ = kDefaultId;
  bool trackingEnabled_ = false;
};

}  // namespace eng
