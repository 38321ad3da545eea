#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"

namespace eng {
namespace {

struct Owner : Object {};

class MainThreadQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetServices(); }
  void TearDown() override { ResetServices(); }
  MainThreadQueue& queue = MainThreadQueue::Instance();
};

// Eight threads post 10,000 closures each, a third of them owned by an owner that
// dies between the two halves: the first half is drained while the threads post,
// the second after they finish and after the owner died. Every unowned and every
// live-owned closure runs exactly once, in its thread's posting order; the dead
// owner's closures of the first half ran, none of the second half does.
TEST_F(MainThreadQueueTest, ManyThreadsRunOnceInOrderAndDeadOwnersNever) {
  constexpr int kThreads = 8;
  constexpr int kEach = 10000;
  constexpr int kHalf = kEach / 2;
  auto live = std::make_unique<Owner>();
  auto doomed = std::make_unique<Owner>();
  const Handle<Owner> liveHandle(live.get());
  const Handle<Owner> doomedHandle(doomed.get());

  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  int doomedRuns = 0;                            // main thread only
  std::atomic<int> firstHalfDone{0};
  std::atomic<bool> secondHalf{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        if (i == kHalf) {
          ++firstHalfDone;
          while (!secondHalf) std::this_thread::yield();
        }
        auto record = [&seen, t, i] { seen[t].push_back(i); };
        switch (i % 3) {
          case 0: queue.Post(record); break;
          case 1: queue.Post(liveHandle, record); break;
          default: queue.Post(doomedHandle, [&doomedRuns] { ++doomedRuns; }); break;
        }
      }
    });
  }
  while (firstHalfDone < kThreads) queue.Drain();
  queue.Drain();
  int doomedInHalf = 0;
  for (int i = 0; i < kHalf; ++i) doomedInHalf += i % 3 == 2;
  EXPECT_EQ(doomedRuns, kThreads * doomedInHalf);

  secondHalf = true;
  for (auto& th : threads) th.join();
  doomed.reset();
  queue.Drain();
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(doomedRuns, kThreads * doomedInHalf) << "a closure ran after its owner died";

  std::vector<int> expected;
  for (int i = 0; i < kEach; ++i)
    if (i % 3 != 2) expected.push_back(i);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], expected) << "thread " << t;
}

TEST_F(MainThreadQueueTest, ClosuresPostedWhileDrainingWaitForTheNextDrain) {
  std::vector<std::string> log;
  queue.Post([&] {
    log.push_back("first");
    queue.Post([&] { log.push_back("posted while draining"); });
    EXPECT_EQ(queue.Drain(), 0u);  // nested drain does nothing
  });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "posted while draining"}));
}

TEST_F(MainThreadQueueTest, EmptyOwnerIsDroppedAndResetDiscardsWaitingClosures) {
  int runs = 0;
  queue.Post(Handle<Owner>(), [&] { ++runs; });
  EXPECT_EQ(queue.Drain(), 0u);
  auto captured = std::make_shared<int>(0);
  queue.Post([&runs, captured] { ++runs; });
  EXPECT_EQ(captured.use_count(), 2);
  ResetServices();
  EXPECT_EQ(captured.use_count(), 1) << "the discarded closure was not destroyed";
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace eng
