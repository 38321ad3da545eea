#include "platform/sdk/StoreReview.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace eng {

StoreReview& StoreReview::Instance() {
  return ServiceInstance<StoreReview>("StoreReview", [] { return new StoreReview(); });
}

StoreReview::StoreReview() : StandInService("StoreReview") { SetMode(Mode::Immediate); }

void StoreReview::Request(Callback onDone) {
  auto fail = [onDone] {
    LogInfo(std::string("StoreReview: ") + kUnavailable);
    if (onDone) onDone(kUnavailable);
  };
  // Failing is the only answer the desktop has, whatever the mode (Silent aside).
  Answer(fail, fail);
}

void StoreReview::Launch(Callback onDone) {
  // Request never grants a flow here, so there is none to show.
  auto fail = [onDone] {
    if (onDone) onDone(kUnavailable);
  };
  Answer(fail, fail);
}

}  // namespace eng
