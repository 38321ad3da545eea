#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Services.h"

namespace eng {
namespace {

std::vector<std::string> g_events;

// A process-wide instance reached the usual way.
template <int N>
class Probe {
 public:
  static Probe& Instance() {
    return ServiceInstance<Probe>(Name(), [] { return new Probe(); });
  }
  static const char* Name() {
    static const std::string name = "Probe" + std::to_string(N);
    return name.c_str();
  }
  int value = 0;

 private:
  friend struct detail::ServiceSlot<Probe>;
  Probe() { g_events.push_back(std::string("make ") + Name()); }
  ~Probe() { g_events.push_back(std::string("drop ") + Name()); }
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServices();
    g_events.clear();
  }
  void TearDown() override { ResetServices(); }
};

TEST_F(ServicesTest, ResetTearsDownInReverseOrderOfCreationAndNextAccessRecreates) {
  Probe<2>::Instance().value = 5;
  Probe<1>::Instance();
  Probe<3>::Instance();
  Probe<2>::Instance();  // already there: not made or registered again
  EXPECT_EQ(RegisteredServiceNames(), (std::vector<std::string>{"Probe2", "Probe1", "Probe3"}));

  ResetServices();
  EXPECT_EQ(g_events, (std::vector<std::string>{"make Probe2", "make Probe1", "make Probe3", "drop Probe3",
                                                "drop Probe1", "drop Probe2"}));
  EXPECT_TRUE(RegisteredServiceNames().empty());
  EXPECT_FALSE(ServiceExists<Probe<2>>());
  EXPECT_EQ(Probe<2>::Instance().value, 0) << "the next access makes a fresh instance";
}

// A teardown that touches a service already torn down recreates it; shutdown tears
// that late instance down too, so nothing is left behind.
TEST_F(ServicesTest, ShutdownAlsoTearsDownWhatATeardownRecreated) {
  RegisterService("touches Probe4 late", [] { Probe<4>::Instance().value = 1; });
  Probe<4>::Instance();
  ShutdownServices();
  EXPECT_EQ(g_events, (std::vector<std::string>{"make Probe4", "drop Probe4", "make Probe4", "drop Probe4"}));
  EXPECT_TRUE(RegisteredServiceNames().empty());
}

}  // namespace
}  // namespace eng
