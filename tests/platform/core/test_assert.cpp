// Broken contracts abort with the message, the file and the line, in every build type.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/core/Assert.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace eng {
namespace {

class AssertDeathTest : public ::testing::Test {
 protected:
  // The threadsafe style runs the test program anew for each death check instead of continuing in
  // a bare fork, which matters because some cases start threads.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AssertDeathTest, AFailedAssertionAbortsWithMessageFileAndLine) {
  // The expected text is a regular expression, so the parentheses and the plus sign are escaped.
  EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3, "arithmetic broke"), "test_assert.cpp:[0-9]+: arithmetic broke \\(1 \\+ 1 == 3");
  ENG_ASSERT(1 + 1 == 2, "never shown");  // a kept contract costs nothing else
}

TEST_F(AssertDeathTest, BrokenEngineContractsAbort) {
  struct Case {
    const char* name;
    // Runs only inside the child process of EXPECT_DEATH, so the abort does not end the test
    // itself.
    std::function<void()> misuse;
    const char* message;
  };
  const Case cases[] = {
      {"a destroyed node's handle dereferenced",
       [] {
         World world;
         // The handle outlives its node, so using it must abort rather than reach freed memory.
         Handle<Node> node = world.CreateNode("gone");
         world.DestroyImmediate(node.Get());
         node->GetName();
       },
       "null or destroyed handle"},
      {"an empty handle dereferenced", [] { (*Handle<Node>()).GetName(); }, "null or destroyed handle"},
      {"a world stepped from another thread",
       [] {
         World world;
         // The world belongs to the thread that created it; stepping it from the new thread is the
         // misuse.
         std::thread([&] { world.Step(0.016f); }).join();
       },
       "World::Step called off the thread"},
      {"a node destroyed from another thread",
       [] {
         World world;
         Node* node = world.CreateNode("n");
         std::thread([&] { world.Destroy(node); }).join();
       },
       "World::Destroy called off the thread"},
  };
  for (const Case& c : cases) EXPECT_DEATH(c.misuse(), c.message) << c.name;
}

}  // namespace
}  // namespace eng
