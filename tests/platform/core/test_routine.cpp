#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Counts live instances, so a test sees whether a routine frame's locals were destroyed.
struct Sentinel {
  explicit Sentinel(int* alive) : alive_(alive) { ++*alive_; }
  ~Sentinel() { --*alive_; }
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  int* alive_;
};

class OwnerComponent : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // `frame` is the frame now running: code between two Frame() calls runs in the
  // update of the frame that the next call finishes.
  void Frame(float scaled = 0.1f, float real = 0.1f) {
    routines.Tick(scaled, real);
    routines.TickEndOfFrame();
    ++frame;
  }
  void Mark(const std::string& what) { journal.push_back(what + "@" + std::to_string(frame)); }

  Routine Wait(std::string name, bool realTime, float seconds) {
    if (realTime) {
      co_await WaitRealSeconds(seconds);
    } else {
      co_await WaitSeconds(seconds);
    }
    Mark(name);
  }

  Routine Steps() {
    Mark("start");
    co_await NextFrame();
    Mark("next");
    co_await EndOfFrame();
    Mark("end");
    co_await WaitUntil([this] { return flag; });
    Mark("until");
    co_await WaitWhile([this] { return flag; });
    Mark("while");
  }

  Routine Child(int frames) {
    Mark("child-in");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    Mark("child-out");
  }

  Routine Parent() {
    Mark("p0");
    co_await Child(2);
    Mark("p1");
    co_await Child(0);
    Mark("p2");
  }

  Routine Throwing() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }

  Routine ParentOfThrowing() {
    co_await Throwing();
    Mark("after-throw");
  }

  static Routine Hold(int* alive) {
    Sentinel s(alive);
    co_await WaitUntil([] { return false; });
  }

  static Routine NestedHold(int* alive) {
    Sentinel s(alive);
    co_await Hold(alive);
  }

  Routine Ticker(int* alive, int* ticks) {
    Sentinel s(alive);
    for (;;) {
      co_await NextFrame();
      ++*ticks;
    }
  }

  Routine StopsItself(RoutineId* id, int* steps) {
    co_await NextFrame();
    routines.Stop(*id);
    ++*steps;  // runs on to its next wait, then it is gone
    co_await NextFrame();
    ++*steps;
  }

  // Conditions that hold a shared_ptr, named before the co_await as they must
  // be: alone, nested in another one, over a local the routine made itself.
  Routine SharedGate(std::shared_ptr<bool> open, int form) {
    auto isOpen = [open] { return *open; };
    if (form == 0) {
      co_await WaitUntil(isOpen);
    } else if (form == 1) {
      co_await WaitUntil(isOpen);
      auto closed = [open, isOpen] { return !isOpen() || !*open; };
      co_await WaitWhile(closed);
    } else {
      auto local = std::make_shared<bool>(*open);
      auto both = [local, open] { return *local && *open; };
      co_await WaitUntil(both);
    }
    Mark("gate" + std::to_string(form));
  }

  RoutineScheduler routines;
  std::vector<std::string> journal;
  int frame = 1;
  bool flag = false;
};

TEST_F(RoutineTest, WaitsCountScaledOrRealSeconds) {
  struct Case {
    float scale;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1.0f, {"game@11", "real@11"}},
      {0.5f, {"real@11", "game@21"}},
      {0.0f, {"real@11"}},  // game time stands still
  };
  for (const auto& c : cases) {
    journal.clear();
    frame = 1;
    routines.Start(Wait("game", false, 1.0f));
    routines.Start(Wait("real", true, 1.0f));
    for (int i = 0; i < 30; ++i) Frame(0.1f * c.scale, 0.1f);
    EXPECT_EQ(journal, c.expected) << "scale " << c.scale;
    routines.StopAll();
  }
  // Zero seconds still waits for the next frame.
  journal.clear();
  routines.Start(Wait("zero", false, 0.0f));
  Frame();
  EXPECT_TRUE(journal.empty());
  Frame();
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(RoutineTest, FramesEndOfFrameAndConditions) {
  const RoutineId id = routines.Start(Steps());
  EXPECT_NE(id, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"start@1"}));  // runs at once up to its first wait
  Frame();  // started during frame 1: the next frame is frame 2
  Frame();
  Frame();
  flag = true;
  Frame();
  Frame();
  flag = false;
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "next@2", "end@2", "until@4", "while@6"}));
  EXPECT_FALSE(routines.IsRunning(id));
  EXPECT_EQ(routines.Count(), 0u);
}

// A condition that holds already resumes the routine in the next frame, and
// whatever the condition captured is released once the wait is over (or when the
// routine is stopped while it waits). A temporary condition that captures
// something with a destructor does not compile (the compiler frees its captures
// twice when it is written inside the co_await).
TEST_F(RoutineTest, ConditionsHoldingSharedStateResumeAndReleaseIt) {
  auto shared = std::make_shared<bool>(true);
  auto holding = [shared] { return *shared; };
  auto plain = [this] { return flag; };
  static_assert(!std::is_constructible_v<WaitUntil, decltype(holding)>);
  static_assert(!std::is_constructible_v<WaitWhile, std::function<bool()>>);
  static_assert(std::is_constructible_v<WaitUntil, decltype(holding)&>);
  static_assert(std::is_constructible_v<WaitWhile, decltype(plain)>);

  for (int form = 0; form < 3; ++form) {
    SCOPED_TRACE(form);
    journal.clear();
    frame = 1;
    auto open = std::make_shared<bool>(true);
    routines.Start(SharedGate(open, form));
    EXPECT_TRUE(journal.empty()) << "a condition never passes in the frame it began";
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"gate" + std::to_string(form) + (form == 1 ? "@3" : "@2")}));
    EXPECT_EQ(open.use_count(), 1) << "the finished routine still holds the condition's captures";
    EXPECT_EQ(routines.Count(), 0u);

    *open = false;
    const RoutineId id = routines.Start(SharedGate(open, form));
    Frame();
    EXPECT_GT(open.use_count(), 1);
    EXPECT_TRUE(routines.Stop(id));
    EXPECT_EQ(open.use_count(), 1);
  }
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirParent) {
  routines.Start(Parent());
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"p0@1", "child-in@1", "child-out@3", "p1@3", "child-in@3",
                                               "child-out@3", "p2@3"}));

  LogCapture log;
  journal.clear();
  routines.Start(ParentOfThrowing());
  Frame();
  Frame();
  EXPECT_TRUE(journal.empty());  // the exception ended the whole chain
  EXPECT_TRUE(log.Contains("boom", LogType::Exception));
  EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, StoppingDestroysTheFrameAndNestedFrames) {
  int alive = 0;
  const RoutineId id = routines.Start(NestedHold(&alive));
  Frame();
  EXPECT_EQ(alive, 2);
  EXPECT_TRUE(routines.Stop(id));
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(routines.Stop(id));

  RoutineId self = 0;
  int steps = 0;
  self = routines.Start(StopsItself(&self, &steps));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(routines.IsRunning(self));

  // Frames still held when the scheduler goes are destroyed with it.
  {
    RoutineScheduler local;
    local.Start(Hold(&alive));
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, RoutineStopsWithItsOwner) {
  World world;
  routines.SetOwnerRunning([](Object* o) {
    auto* c = dynamic_cast<Component*>(o);
    return !c || c->IsActiveAndEnabled();
  });
  Node* a = world.CreateNode("a");
  Node* b = world.CreateNode("b");
  auto* ownerA = a->AddComponent<OwnerComponent>();
  auto* ownerB = b->AddComponent<OwnerComponent>();
  int alive = 0, ticksA = 0, ticksB = 0;
  EXPECT_NE(routines.Start(ownerA, Ticker(&alive, &ticksA)), 0);
  EXPECT_NE(routines.Start(ownerB, Ticker(&alive, &ticksB)), 0);
  Frame();
  Frame();
  EXPECT_EQ(ticksA, 1);
  EXPECT_EQ(alive, 2);

  world.Destroy(a);
  world.Step(0.1f);  // a and its component die at the end of this frame
  b->SetActive(false);
  Frame();
  EXPECT_EQ(ticksA, 1);  // never resumed after its owner died
  EXPECT_EQ(ticksB, 1);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(routines.Count(), 0u);

  LogCapture log;
  EXPECT_EQ(routines.Start(ownerB, Hold(&alive)), 0);  // inactive owner: not started
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(log.Contains("not started", LogType::Warning));

  b->SetActive(true);
  routines.Start(ownerB, Hold(&alive));
  routines.Start(ownerB, Hold(&alive));
  EXPECT_EQ(routines.Count(ownerB), 2u);
  EXPECT_EQ(routines.StopAll(ownerB), 2);
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace eng
