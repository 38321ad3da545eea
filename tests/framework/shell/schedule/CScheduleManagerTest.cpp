/*
 * Drives the schedule manager and the task manager with simulated frames and checks what runs,
 * when and how often. Components are queued on registration and join the update list at the next
 * update, while keyed callbacks are collected and run in batches on the main thread every 0.15 s.
 * Timers belong to an owner component and end with it. The task manager's routines watch futures,
 * scene loads and the store review, and report through callbacks. Time passes only through Frames,
 * so long waits cost no real time.
 */
#include "framework/shell/schedule/CScheduleManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/schedule/CTaskManager.h"
#include "platform/core/Time.h"
#include "platform/sdk/StoreReview.h"

namespace {

using shell_test::CCounter;

class CScheduleManagerTest : public shell_test::ShellTest {
 protected:
  // Gives a counter on a node of its own. It is not registered, so each test chooses when to add
  // it.
  CCounter* NewCounter(const std::string& a_oName = "Counter") {
    return m_oWorld.CreateNode(a_oName)->AddComponent<CCounter>();
  }
  CScheduleManager& Schedule() { return CScheduleManager::Inst(); }
  // Frames of 0.2 s of real time in all: one batch.
  void RunBatch() { Frames(4, 0.05f); }
};

TEST_F(CScheduleManagerTest, TheFrameTimeIsClampedToTwiceTheTargetFrameTime) {
  struct STCase {
    int m_nFrameRate;
    float m_fBound;
  };
  // A rate of 0 (an unset value or a display that reports none) or an unlimited
  // one counts as 30 frames per second.
  const STCase oCases[] = {{30, 2.0f / 30.0f}, {60, 2.0f / 60.0f}, {0, 2.0f / 30.0f}, {-1, 2.0f / 30.0f}};
  // The bound is twice the frame time, for example 2 / 60 = 0.033 s at 60 frames per second.
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_nFrameRate);
    EXPECT_FLOAT_EQ(CScheduleManager::FrameTimeBound(stCase.m_nFrameRate), stCase.m_fBound);
  }

  CCounter* pCounter = NewCounter();
  Schedule().AddComponent(pCounter);
  eng::Time::Instance().SetTargetFrameRate(30);
  Frames(1, 1.0f);  // a hitch of a second
  // One second is cut to 2 / 30 = 0.0667 s, both for the component and for the unscaled time.
  EXPECT_NEAR(pCounter->m_fLastDeltaTime, 0.0667f, 1e-4f);
  EXPECT_NEAR(Schedule().UnscaleDeltaTime(), 0.0667f, 1e-4f);
  // A frame shorter than the bound passes through unchanged.
  Frames(1, 0.01f);
  EXPECT_NEAR(pCounter->m_fLastDeltaTime, 0.01f, 1e-6f);
  // A time scale of 0 stops the scaled time only, so code that must run during a pause can use the
  // unscaled one.
  eng::Time::Instance().SetTimeScale(0.0f);
  Frames(1, 0.01f);
  EXPECT_FLOAT_EQ(Schedule().DeltaTime(), 0.0f);
  EXPECT_NEAR(Schedule().UnscaleDeltaTime(), 0.01f, 1e-6f);
}

TEST_F(CScheduleManagerTest, RegisteredComponentsAreUpdatedInOrderWhileAliveAndActive) {
  std::vector<std::string> oOrder;
  struct CNamed : CComponent {
    std::vector<std::string>* m_pOrder = nullptr;
    void OnUpdate(float) override { m_pOrder->push_back(GetNode()->GetName()); }
  };
  for (const char* pName : {"c", "a", "b"}) {
    auto* pNamed = m_oWorld.CreateNode(pName)->AddComponent<CNamed>();
    pNamed->m_pOrder = &oOrder;
    Schedule().AddComponent(pNamed);
    Schedule().AddComponent(pNamed);  // an identical pending entry is not queued twice
  }
  Frames(1);
  // The order is that of registration and not of the names. Three entries from six adds show that
  // the repeated adds were dropped.
  EXPECT_EQ(oOrder, (std::vector<std::string>{"c", "a", "b"}));

  CCounter* pInactive = NewCounter();
  Schedule().AddComponent(pInactive);
  // Switching the node off skips its updates but keeps the registration, so no second AddComponent
  // is needed later.
  pInactive->GetNode()->SetActive(false);
  Frames(2);
  EXPECT_EQ(pInactive->m_nNumUpdates, 0);
  EXPECT_TRUE(Schedule().IsRegistered(pInactive));
  pInactive->GetNode()->SetActive(true);
  Frames(1);
  // Exactly one update follows the reactivation: the two skipped frames are not made up for.
  EXPECT_EQ(pInactive->m_nNumUpdates, 1);
  EXPECT_EQ(pInactive->m_nNumLateUpdates, 1);
}

TEST_F(CScheduleManagerTest, PendingAddsAndRemovesApplyAtTheNextUpdate) {
  // Registered and destroyed in the same frame: never updated, nothing kept.
  CCounter* pShortLived = NewCounter();
  Schedule().AddComponent(pShortLived);
  // The component goes away while its registration is still pending, so the pending entry must not
  // be applied to it.
  m_oWorld.Destroy(pShortLived->GetNode());
  // Removed while its registration is pending: the removal does nothing.
  CCounter* pPending = NewCounter();
  Schedule().AddComponent(pPending);
  // The component is not registered yet at this point, so there is nothing to remove and the
  // pending add still goes through.
  Schedule().RemoveComponent(pPending);
  // Registered, then removed and added again within one frame: unregistered.
  CCounter* pToggled = NewCounter();
  Schedule().AddComponent(pToggled);
  Frames(1);
  Schedule().RemoveComponent(pToggled);
  // The component still counts as registered here, so the add changes nothing and the removal
  // before it takes effect.
  Schedule().AddComponent(pToggled);
  Frames(1);

  // The pending add was applied in the first frame, so both frames updated this counter.
  EXPECT_EQ(pPending->m_nNumUpdates, 2);
  EXPECT_FALSE(Schedule().IsRegistered(pToggled));
  EXPECT_EQ(pToggled->m_nNumUpdates, 1);
  // Leaving the list also clears the callback on the component.
  EXPECT_EQ(pToggled->ScheduleCallback, nullptr);
  EXPECT_EQ(Schedule().NumComponents(), 1u);  // pPending alone

  // A registered component that is destroyed leaves the list.
  m_oWorld.Destroy(pPending->GetNode());
  // The first of these frames lets the destruction happen, and the second gives the manager
  // another update to drop the entry.
  Frames(2);
  EXPECT_EQ(Schedule().NumComponents(), 0u);
}

TEST_F(CScheduleManagerTest, CallbacksRunInBatchesEveryPointOneFiveSecondsEvenWithNothingRegistered) {
  std::vector<std::string> oRuns;
  CScheduleManager::AddCallback("A", [&] { oRuns.push_back("A"); });
  CScheduleManager::AddCallback("B", [&] { oRuns.push_back("B"); });
  ASSERT_EQ(Schedule().NumComponents(), 0u);
  Frames(3, 0.04f);  // 0.12 s
  EXPECT_TRUE(oRuns.empty());
  Frames(1, 0.04f);  // 0.16 s
  EXPECT_EQ(oRuns, (std::vector<std::string>{"A", "B"}));
  // Another 0.4 s spans two more intervals, yet nothing runs again, because an entry is gone once
  // it has run.
  Frames(10, 0.04f);
  EXPECT_EQ(oRuns.size(), 2u);  // each runs once
}

TEST_F(CScheduleManagerTest, ACallbackMayPostAndAPostUnderARunningKeyIsIgnored) {
  std::vector<std::string> oRuns;
  CScheduleManager::AddCallback("Outer", [&] {
    oRuns.push_back("Outer");
    // The key "Outer" is still taken while its callback runs, so this post is lost. "Inner" is a
    // free key and waits for the next batch, so a callback that posts cannot prolong its own
    // batch.
    CScheduleManager::AddCallback("Outer", [&] { oRuns.push_back("Outer again"); });
    CScheduleManager::AddCallback("Inner", [&] { oRuns.push_back("Inner"); });
  });
  // Four frames of 0.05 s make 0.2 s, which is past one interval of 0.15 s but short of two.
  RunBatch();
  EXPECT_EQ(oRuns, (std::vector<std::string>{"Outer"}));
  RunBatch();
  EXPECT_EQ(oRuns, (std::vector<std::string>{"Outer", "Inner"}));
}

TEST_F(CScheduleManagerTest, RemoveCallbackDuringABatchDropsTheKeyFromTheNextBatch) {
  std::vector<std::string> oRuns;
  CScheduleManager::AddCallback("Reply", [&] {
    oRuns.push_back("Reply 1");
    // The removal happens inside the batch, and "Other" then posts under the same key later in
    // that batch. That new post is dropped too.
    CScheduleManager::RemoveCallback("Reply");
  });
  CScheduleManager::AddCallback("Other", [&] {
    CScheduleManager::AddCallback("Reply", [&] { oRuns.push_back("Reply 2"); });
  });
  RunBatch();
  EXPECT_EQ(oRuns, (std::vector<std::string>{"Reply 1"}));
  RunBatch();
  // The third batch shows that the post was dropped and not merely delayed.
  RunBatch();
  EXPECT_EQ(oRuns, (std::vector<std::string>{"Reply 1"}));
}

TEST_F(CScheduleManagerTest, CallbacksFromSeveralThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
  constexpr int NUM_THREADS = 4;
  constexpr int NUM_POSTS = 200;
  const std::thread::id oMainID = std::this_thread::get_id();
  std::vector<std::vector<int>> oRuns(NUM_THREADS);
  std::atomic<int> nNumOffMain{0};
  Frames(1);  // the schedule manager exists before the threads post
  std::vector<std::thread> oThreads;
  for (int t = 0; t < NUM_THREADS; ++t) {
    // The index is captured by value, because the loop moves on while the thread runs.
    oThreads.emplace_back([&, t] {
      for (int i = 0; i < NUM_POSTS; ++i) {
        // Every thread posts under one shared key: each post still runs.
        CScheduleManager::AddCallback("Reply", [&, t, i] {
          if (std::this_thread::get_id() != oMainID) ++nNumOffMain;
          // The lists have no lock, since only the main thread is meant to run callbacks. The
          // counter above is atomic so that it would still count correctly if that rule were
          // broken.
          oRuns[t].push_back(i);
        });
      }
    });
  }
  // Frames run while the threads are still posting, so posts arrive between and during batches.
  for (int nFrame = 0; nFrame < 200; ++nFrame) Frames(1, 0.05f);
  for (auto& oThread : oThreads) oThread.join();
  // Posts made just before the threads ended may still be waiting, and 0.2 s is enough for one
  // more batch.
  Frames(4, 0.05f);
  EXPECT_EQ(nNumOffMain.load(), 0);
  for (int t = 0; t < NUM_THREADS; ++t) {
    ASSERT_EQ(oRuns[t].size(), static_cast<std::size_t>(NUM_POSTS)) << "thread " << t;
    // Value i at place i rules out lost, doubled and swapped posts within a thread. Nothing is
    // promised about the order between threads.
    for (int i = 0; i < NUM_POSTS; ++i) EXPECT_EQ(oRuns[t][i], i) << "thread " << t;
  }
}

TEST_F(CScheduleManagerTest, TimersRepeatAndStopWithTheirOwner) {
  CCounter* pOwner = NewCounter();
  int nNumFinite = 0, nNumRepeat = 0, nNumRemoved = 0;
  Schedule().AddTimer(pOwner, 0.1f, 2, [&] { ++nNumFinite; });
  Schedule().AddRepeatTimer(pOwner, 0.1f, [&] { ++nNumRepeat; });
  std::uint64_t nRemovedID = Schedule().AddRepeatTimer(pOwner, 0.1f, [&] { ++nNumRemoved; });
  // A timer without an owner is refused with ID 0.
  EXPECT_EQ(Schedule().AddTimer(nullptr, 0.1f, 1, [] {}), 0u);
  // Removed before the first frame, so it must not fire even once.
  Schedule().RemoveTimer(nRemovedID);
  Frames(12, 0.05f);  // 0.6 s
  EXPECT_EQ(nNumFinite, 2);
  // In 0.6 s a timer of 0.1 s can fire about six times. The check asks for five, which leaves room
  // for rounding.
  EXPECT_GE(nNumRepeat, 5);
  EXPECT_EQ(nNumRemoved, 0);
  int nBefore = nNumRepeat;
  m_oWorld.Destroy(pOwner->GetNode());
  Frames(6, 0.05f);
  EXPECT_LE(nNumRepeat, nBefore + 1);  // at most the frame of the destruction
}

TEST_F(CScheduleManagerTest, ATaskIsReportedWhenItSucceedsOrOnlyAfterThirtySecondsWhenItFails) {
  struct STCase {
    const char* m_pName;
    bool m_bIsFail;
    float m_fMinSeconds, m_fMaxSeconds;
  };
  for (const STCase& stCase : {STCase{"success", false, 0.0f, 0.2f}, STCase{"fault", true, 29.9f, 30.3f}}) {
    SCOPED_TRACE(stCase.m_pName);
    std::promise<int> oPromise;
    // The promise is settled before the wait begins, so the outcome alone decides how long the
    // report takes.
    if (stCase.m_bIsFail) {
      oPromise.set_exception(std::make_exception_ptr(std::runtime_error("task failed")));
    } else {
      oPromise.set_value(7);
    }
    int nNumCalls = 0;
    double dStart = eng::Time::Instance().UnscaledTime();
    double dReported = -1.0;
    CTaskManager::Inst().WaitAsyncTask<int>(oPromise.get_future().share(), [&](std::shared_future<int>&) {
      ++nNumCalls;
      dReported = eng::Time::Instance().UnscaledTime() - dStart;
    });
    // Up to 1200 frames stand for 40 s, well past the expected 30 s. The loop ends early at the
    // first report.
    for (int i = 0; i < 40 * 30 && nNumCalls == 0; ++i) Frames(1, 1.0f / 30.0f);
    // A few more frames would reveal a second report.
    Frames(3);
    EXPECT_EQ(nNumCalls, 1);
    EXPECT_GE(dReported, stCase.m_fMinSeconds);
    // The fault is known from the start, yet its report comes only after about 30 s, so callers
    // must not count on quick news of a failure.
    EXPECT_LE(dReported, stCase.m_fMaxSeconds);
  }
}

TEST_F(CScheduleManagerTest, ASceneOperationIsReportedEveryQuarterSecondUntilDone) {
  // The builder is empty, since only the progress of the load matters here.
  m_oWorld.RegisterSceneBuilder("01.Loaded", [](eng::World&, eng::Scene&) {});
  auto oOperation = m_oWorld.LoadSceneAsync("01.Loaded", eng::LoadSceneMode::Additive);
  std::vector<bool> oReports;
  CTaskManager& oTasks = CTaskManager::Inst();
  oTasks.StartRoutine(oTasks.WaitAsyncOperation(
      oOperation, [&](eng::AsyncOperation&, bool a_bIsComplete) { oReports.push_back(a_bIsComplete); }));
  Frames(30);
  ASSERT_FALSE(oReports.empty());
  EXPECT_TRUE(oReports.back());
  // Reports of false may come first, but completion is reported exactly once and last.
  EXPECT_EQ(std::count(oReports.begin(), oReports.end(), true), 1);
}

TEST_F(CScheduleManagerTest, TheReviewFlowReportsTheStoresErrorOnceOrWaitsForAnAnswer) {
  using Mode = eng::StandInService::Mode;
  struct STCase {
    Mode m_eMode;
    std::vector<std::string> m_oErrors;
  };
  const STCase oCases[] = {{Mode::Immediate, {eng::StoreReview::kUnavailable}},
                           {Mode::Fail, {eng::StoreReview::kUnavailable}},
                           {Mode::Silent, {}}};
  for (const STCase& stCase : oCases) {
    SCOPED_TRACE(static_cast<int>(stCase.m_eMode));
    eng::StoreReview& oReview = eng::StoreReview::Instance();
    // The service is shared by all rounds, so it is reset for NumRequests to count this round
    // alone.
    oReview.ResetStandIn();
    oReview.SetMode(stCase.m_eMode);
    CTaskManager& oTasks = CTaskManager::Inst();
    std::vector<std::string> oErrors;
    oTasks.StartRoutine(oTasks.WaitReviewFlow(oReview, [&](CTaskManager& a_oTaskManager, const std::string& a_oError) {
      EXPECT_EQ(&a_oTaskManager, &oTasks);
      oErrors.push_back(a_oError);
    }));
    // The service finishes its part first, and the frames then let the routine pick up the answer.
    oReview.WaitIdle();
    Frames(10);
    // In silent mode no answer comes, so the callback is not called at all and the list stays
    // empty.
    EXPECT_EQ(oErrors, stCase.m_oErrors);
    EXPECT_EQ(oReview.NumRequests(), 1);  // a failed request launches no flow
  }
}

}  // namespace
