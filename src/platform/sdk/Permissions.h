#pragma once
// Stand-in for runtime permission requests. The desktop grants what is asked:
// a request grants the permission when it answers (Delayed by default, see
// StandInService); in Fail mode requests are denied and Silent never answers.
// IsGranted reads the current grant, so a caller may poll it.
//
// Any thread may call; callbacks run on the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/sdk/StandInService.h"

namespace eng {

class Permissions : public StandInService {
 public:
  using Callback = std::function<void(const std::string& permission, bool granted)>;

  static Permissions& Instance();

  Permissions() : StandInService("Permissions") {}
  ~Permissions() override = default;

  bool IsGranted(const std::string& permission) const;
  // `onAnswer` may be empty.
  void Request(const std::string& permission, Callback onAnswer);
  // ResetStandIn and nothing granted.
  void Reset();

 private:
  // Shared with the answers, which must not capture the stand-in.
  struct Grants {
    std::mutex mutex;
    std::set<std::string> names;
  };
  std::shared_ptr<Grants> grants_ = std::make_shared<Grants>();
};

}  // namespace eng
