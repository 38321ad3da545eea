#pragma once
// Turns background work into main-thread callbacks by polling; starts no threads.
//
// WaitAsyncOperation: a routine for the caller to run that reports an engine
// scene operation every 0.25 s (game time, or real time with the flag) with
// (operation, false), and once it is done (operation, true) after the next 0.25 s.
// WaitAsyncTask: checks at the end of every frame whether the task finished
// successfully (a value, no exception) or 30 s of clamped real time have passed,
// then calls back once with the task; a task that fails is reported only after
// the limit. The routine belongs to the task manager.
// WaitReviewFlow: a routine for the caller to run that asks the store's review
// service for the review flow; on an error it calls back with it and ends, else
// it launches the flow and calls back with the flow's error (empty on success).
// A service that never answers leaves the routine waiting. Main thread only.
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "framework/shell/base/CSingleton.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/sdk/StoreReview.h"

class CTaskManager : public CSingleton<CTaskManager> {
 public:
  static constexpr float ASYNC_OPERATION_INTERVAL = 0.25f;
  static constexpr float ASYNC_TASK_TIMEOUT = 30.0f;

  using AsyncOperationCallback = std::function<void(eng::AsyncOperation& a_oOperation, bool a_bIsComplete)>;
  eng::Routine WaitAsyncOperation(std::shared_ptr<eng::AsyncOperation> a_oOperation,
                                  AsyncOperationCallback a_oCallback, bool a_bIsRealtime = false);

  using ReviewFlowCallback = std::function<void(CTaskManager& a_oTaskManager, const std::string& a_oError)>;
  eng::Routine WaitReviewFlow(eng::StoreReview& a_oReviewService, ReviewFlowCallback a_oCallback);

  template <typename T>
  void WaitAsyncTask(std::shared_future<T> a_oTask, std::function<void(std::shared_future<T>&)> a_oCallback) {
    StartRoutine(WaitTaskRoutine(
        [a_oTask] { return a_oTask.wait_for(std::chrono::seconds(0)) == std::future_status::ready && IsSuccess(a_oTask); },
        [a_oTask, a_oCallback]() mutable {
          if (a_oCallback) a_oCallback(a_oTask);
        }));
  }

 private:
  template <typename T>
  static bool IsSuccess(const std::shared_future<T>& a_oTask) {
    try {
      a_oTask.get();
      return true;
    } catch (...) {
      return false;
    }
  }
  eng::Routine WaitTaskRoutine(std::function<bool()> a_oIsDone, std::function<void()> a_oCallback);
};
