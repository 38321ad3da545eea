#include "platform/core/Services.h"

#include <mutex>
#include <utility>

#include "platform/core/MainThreadQueue.h"

namespace eng {
namespace {

struct Registered {
  std::string name;
  std::function<void()> teardown;
};

struct Registry {
  std::mutex mutex;
  std::vector<Registered> services;  // oldest first
};

Registry& TheRegistry() {
  // Never destroyed, so a teardown running during static destruction still finds it.
  static Registry* registry = new Registry();
  return *registry;
}

// Tears down everything registered before the call, newest first. Returns false
// when nothing was registered.
bool TearDownOnce() {
  std::vector<Registered> services;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    services.swap(r.services);
  }
  if (services.empty()) return false;
  for (auto it = services.rbegin(); it != services.rend(); ++it) {
    if (it->teardown) it->teardown();
  }
  return true;
}

}  // namespace

void RegisterService(const char* name, std::function<void()> teardown) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.services.push_back({name ? name : "", std::move(teardown)});
}

void ResetServices() {
  TearDownOnce();
  MainThreadQueue::Instance().Clear();
}

void ShutdownServices() {
  // A teardown that touches a service already gone recreates it; such late
  // instances are torn down in the next round. The bound stops a teardown that
  // recreates itself forever.
  for (int round = 0; round < 8 && TearDownOnce(); ++round) {
  }
  MainThreadQueue::Instance().Clear();
}

std::vector<std::string> RegisteredServiceNames() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  names.reserve(r.services.size());
  for (const auto& s : r.services) names.push_back(s.name);
  return names;
}

}  // namespace eng
