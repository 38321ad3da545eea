#pragma once
// Stand-in for the store's in-app review flow. The desktop has no store, so a
// request fails at once (answered at the next main-thread drain with an error
// text) and the caller falls back to opening the store page.
//
// Any thread may call; callbacks run on the main thread.
#include <functional>
#include <string>

#include "platform/sdk/StandInService.h"

namespace eng {

class StoreReview : public StandInService {
 public:
  // `error` empty on success.
  using Callback = std::function<void(const std::string& error)>;

  static StoreReview& Instance();

  StoreReview();
  ~StoreReview() override = default;

  // Asks for the review flow; a success would be followed by Launch.
  void Request(Callback onDone);
  // Shows the review flow granted by Request; `onDone` when it closes.
  void Launch(Callback onDone);

  static constexpr const char* kUnavailable = "no in-app review on this device";
};

}  // namespace eng
