#pragma once
// The registry of process-wide instances (the clock, input, random source, app
// facts, stores, caches, libraries, the framework's singletons, service
// stand-ins). Each one is created on first use through its `T::Instance()`
// accessor and registers its teardown here at that moment, so:
//
//   - at exit, ShutdownServices() (called once by main) destroys them in reverse
//     order of creation: a service made later may use one made earlier, never
//     the other way round;
//   - in tests, ResetServices() does the same between cases and the next
//     Instance() creates a fresh one, so no test keeps a list of what to reset.
//
// Both also discard closures still waiting in the MainThreadQueue (they would
// refer to services that are gone).
//
// Registering is thread-safe; teardowns run on the calling (main) thread,
// outside the registry's lock, so a teardown may itself register (a service
// touched while another is torn down registers again and is torn down next, by
// ShutdownServices, or stays for the next test, by ResetServices).
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Registers the teardown of a process-wide instance. Teardowns run in reverse order of
// registration at exit (ShutdownServices, called by the host/main) or in tests (ResetServices).
void RegisterService(const char* name, std::function<void()> teardown);
void ResetServices();     // tests: tear every registered instance down, next access recreates
void ShutdownServices();  // end of process

// Names of the live registered instances, oldest first (diagnostics and tests).
std::vector<std::string> RegisteredServiceNames();

// Tests: resets the services when made and again when destroyed. As the first
// base or member of a fixture it runs before the other members are made and
// after they are gone, so no member outlives the instances it used.
class FreshServices {
 public:
  FreshServices() { ResetServices(); }
  ~FreshServices() { ResetServices(); }
  FreshServices(const FreshServices&) = delete;
  FreshServices& operator=(const FreshServices&) = delete;
};

namespace detail {
// A class with a private destructor befriends ServiceSlot<T>.
template <typename T>
struct ServiceSlot {
  static inline T* instance = nullptr;
  static void Drop() {
    T* old = instance;
    instance = nullptr;
    delete old;
  }
};
}  // namespace detail

// The usual body of `T::Instance()`: returns the live instance or creates it with
// `make()` (which returns a `new T`, so it may call a private constructor) and
// registers its teardown under `name`. The slot is per type: a plain container
// kept as a service is wrapped in a struct of its own first. Main thread only,
// unless T says otherwise and guards its own creation.
template <typename T, typename Make>
T& ServiceInstance(const char* name, Make&& make) {
  T*& slot = detail::ServiceSlot<T>::instance;
  if (slot == nullptr) {
    slot = make();
    RegisterService(name, &detail::ServiceSlot<T>::Drop);
  }
  return *slot;
}

// True when T's instance exists (a shutdown path that must not create it).
template <typename T>
bool ServiceExists() {
  return detail::ServiceSlot<T>::instance != nullptr;
}

}  // namespace eng
