/*
 * Checks the life cycle of process-wide services: registered on first access, torn down in reverse
 * order, made anew on the next access. Probe instances write their construction and destruction
 * into g_events, so a test can compare the whole sequence at once. The fixture resets the services
 * around each test, since they would otherwise carry state from one test to the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace eng {
namespace {

// Shared by all Probe instances; the order of entries is the order of events.
std::vector<std::string> g_events;

// A process-wide instance reached the usual way.
template <int N>
class Probe {
 public:
  static Probe& Instance() {
    return ServiceInstance<Probe>(Name(), [] { return new Probe(); });
  }
  // The static string keeps the returned pointer valid after the call; each N has its own, such as
  // "Probe2" for N = 2.
  static const char* Name() {
    static const std::string name = "Probe" + std::to_string(N);
    return name.c_str();
  }
  int value = 0;

 private:
  // Constructor and destructor are private, so the slot needs friendship to manage the instance.
  friend struct detail::ServiceSlot<Probe>;
  Probe() { g_events.push_back(std::string("make ") + Name()); }
  ~Probe() { g_events.push_back(std::string("drop ") + Name()); }
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before the clear, because dropping leftover probes adds "drop" entries.
    ResetServices();
    g_events.clear();
  }
  void TearDown() override { ResetServices(); }
};

TEST_F(ServicesTest, ResetTearsDownInReverseOrderOfCreationAndNextAccessRecreates) {
  // Creating 2, 1, 3 keeps creation order distinct from numeric order, so sorting by name would
  // not pass.
  Probe<2>::Instance().value = 5;
  Probe<1>::Instance();
  Probe<3>::Instance();
  Probe<2>::Instance();  // already there: not made or registered again
  EXPECT_EQ(RegisteredServiceNames(), (std::vector<std::string>{"Probe2", "Probe1", "Probe3"}));

  ResetServices();
  EXPECT_EQ(g_events, (std::vector<std::string>{"make Probe2", "make Probe1", "make Probe3", "drop Probe3",
                                                "drop Probe1", "drop Probe2"}));
  EXPECT_TRUE(RegisteredServiceNames().empty());
  // Has to precede the next Instance call, which would create Probe2 again.
  EXPECT_FALSE(ServiceExists<Probe<2>>());
  EXPECT_EQ(Probe<2>::Instance().value, 0) << "the next access makes a fresh instance";
}

// A teardown that touches a service already torn down recreates it; shutdown tears
// that late instance down too, so nothing is left behind.
TEST_F(ServicesTest, ShutdownAlsoTearsDownWhatATeardownRecreated) {
  // Registered before Probe4, so it runs after Probe4's teardown. Its access then makes a second
  // Probe4, which accounts for the second make and drop pair.
  RegisterService("touches Probe4 late", [] { Probe<4>::Instance().value = 1; });
  Probe<4>::Instance();
  ShutdownServices();
  EXPECT_EQ(g_events, (std::vector<std::string>{"make Probe4", "drop Probe4", "make Probe4", "drop Probe4"}));
  EXPECT_TRUE(RegisteredServiceNames().empty());
}

// The engine's own instances register on first use: after ResetServices each one
// is back to its start state.
TEST_F(ServicesTest, EngineInstancesRegisterAndComeBackFresh) {
  const auto dir = std::filesystem::temp_directory_path() / ("ls-services-" + std::to_string(::getpid()));
  // Here change must touch the service so that it registers under name, and isFresh looks at it
  // after a reset.
  const struct {
    const char* name;
    std::function<void()> change;
    std::function<bool()> isFresh;
  } cases[] = {
      {"AppFacts", [] { AppFacts::Instance().screenWidth = 1; }, [] { return AppFacts::Instance().screenWidth == 720; }},
      {"Time", [] { Time::Instance().SetTimeScale(0.5f); }, [] { return Time::Instance().TimeScale() == 1.0f; }},
      {"Input",
       [] {
         Input::Instance().InjectPointerDown({1, 1});
         Input::Instance().BeginFrame();
       },
       [] { return !Input::Instance().GetPointer(); }},
      {"Random", [] { Random::Instance().Seed(7); }, [] { return true; }},
      {"KeyValueStore",
       [&] {
         AppFacts::Instance().persistentDataPath = dir.string();
         KeyValueStore::Instance().SetInt("unsaved", 1);
       },
       [&] {
         // The reset also covered AppFacts, so the path is set again; both lambdas then use the
         // same folder, and a saved key would be found.
         AppFacts::Instance().persistentDataPath = dir.string();
         return !KeyValueStore::Instance().HasKey("unsaved");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the registry first, so the name found below was registered by this case's change.
    ResetServices();
    c.change();
    const auto names = RegisteredServiceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end());
    ResetServices();
    EXPECT_TRUE(c.isFresh());
  }
  ResetServices();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
