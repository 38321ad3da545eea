#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Counts what a component sees of the pointer, frame by frame.
class PointerWatcher : public Component {
 public:
  std::vector<std::string> seen;

 protected:
  void Update() override {
    auto& in = Input::Instance();
    std::string s;
    if (in.GetPointerDown()) s += "down ";
    if (in.GetPointer()) s += "held ";
    if (in.GetPointerUp()) s += "up ";
    seen.push_back(s);
  }
};

TEST(MainLoop, HeadlessRunnerDeliversInjectedPointerAndStopsAtFrameLimit) {
  World world;
  auto* watcher = world.CreateNode("w")->AddComponent<PointerWatcher>();
  MainLoop loop(world, {5, 30.0f});
  Input::Instance().InjectPointerDown({100, 200});
  Input::Instance().InjectPointerUp({100, 200});
  loop.Frame(1.0f / 30);
  Input::Instance().InjectPointerDown({10, 20});
  loop.Frame(1.0f / 30);
  loop.Frame(1.0f / 30);
  Input::Instance().InjectPointerUp({10, 20});
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.FramesRun(), 5);
  EXPECT_EQ(Time::Instance().FrameCount(), 5);
  EXPECT_NEAR(Time::Instance().TimeSinceStart(), 5.0 / 30, 1e-6);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down up ", "down held ", "held ", "up ", ""}));
}

TEST(MainLoop, QuitRequestEndsTheLoopAfterTheFrame) {
  struct Quitter : Component {
    int frames = 0;
    void Update() override {
      if (++frames == 3) MainLoop::Current()->RequestQuit(7);
    }
  };
  World world;
  auto* q = world.CreateNode("q")->AddComponent<Quitter>();
  MainLoop loop(world, {-1, 60.0f});
  EXPECT_EQ(loop.Run(), 7);
  EXPECT_EQ(q->frames, 3);
}

// Closures posted from another thread run at the start of the next frame, before
// any component of that frame updates, and not on a destroyed owner.
TEST(MainLoop, EachFrameDrainsTheMainThreadQueueBeforeTheWorldSteps) {
  World world;
  auto* watcher = world.CreateNode("w")->AddComponent<PointerWatcher>();
  auto* doomed = world.CreateNode("doomed");
  MainLoop loop(world, {-1, 30.0f});
  // Handles are made on the main thread; the other thread only copies them.
  Handle<PointerWatcher> watcherHandle(watcher);
  Handle<Node> doomedHandle(doomed);
  std::thread([&] {
    MainThreadQueue::Instance().Post(watcherHandle, [watcher] { watcher->seen.push_back("posted"); });
    MainThreadQueue::Instance().Post(doomedHandle, [watcher] { watcher->seen.push_back("dead owner"); });
  }).join();
  world.DestroyImmediate(doomed);
  loop.Frame(1.0f / 30);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"posted", ""}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The frame hook runs before every frame: what it injects counts in the frame
// that follows, and a quit it asks for ends the loop before another frame.
TEST(MainLoop, FrameHookRunsBeforeEachFrameAndMayEndTheLoop) {
  World world;
  auto* watcher = world.CreateNode("w")->AddComponent<PointerWatcher>();
  MainLoop loop(world, {-1, 30.0f});
  int calls = 0;
  loop.SetFrameHook([&] {
    ++calls;
    if (calls == 1) Input::Instance().InjectPointerDown({5, 5});
    if (calls == 2) Input::Instance().InjectPointerUp({5, 5});
    if (calls == 4) loop.RequestQuit(7);
  });
  EXPECT_EQ(loop.Run(), 7);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(loop.FramesRun(), 3);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down held ", "up ", ""}));
}

}  // namespace
}  // namespace eng
