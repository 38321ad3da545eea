/*
 * Coroutines that poll for work finishing elsewhere and pass the outcome to a callback. Each loop
 * tests a condition, suspends with co_await and tests again, so a wait costs one check per
 * interval or frame and blocks nothing. WaitTaskRoutine gets its test and callback as plain
 * functions, which keeps the future's type inside the WaitAsyncTask template.
 */
#include "framework/shell/schedule/CTaskManager.h"

#include <algorithm>
#include <optional>

#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/Time.h"

eng::Routine CTaskManager::WaitAsyncOperation(std::shared_ptr<eng::AsyncOperation> a_oOperation,
                                              AsyncOperationCallback a_oCallback, bool a_bIsRealtime) {
  if (a_oOperation == nullptr) co_return;
  while (true) {
    // Read before the wait, so completion is reported one interval late: an operation done at 0.30
    // s is reported false at 0.25 and 0.50, then true at 0.75.
    bool bIsDone = a_oOperation->isDone;
    if (a_bIsRealtime) {
      co_await eng::WaitRealSeconds(ASYNC_OPERATION_INTERVAL);
    } else {
      co_await eng::WaitSeconds(ASYNC_OPERATION_INTERVAL);
    }
    if (a_oCallback) a_oCallback(*a_oOperation, bIsDone);
    if (bIsDone) co_return;
  }
}

eng::Routine CTaskManager::WaitTaskRoutine(std::function<bool()> a_oIsDone, std::function<void()> a_oCallback) {
  float fSkipTime = 0.0f;
  while (!a_oIsDone() && fSkipTime < ASYNC_TASK_TIMEOUT) {
    co_await eng::EndOfFrame{};
    const auto& oTime = eng::Time::Instance();
    // A stalled frame adds at most the frame bound, so one long hitch cannot use up the limit.
    fSkipTime += std::clamp(oTime.UnscaledDeltaTime(), 0.0f,
                            CScheduleManager::FrameTimeBound(oTime.TargetFrameRate()));
  }
  // Also reached on timeout, when the future may not be ready and get() would block.
  a_oCallback();
}

eng::Routine CTaskManager::WaitReviewFlow(eng::StoreReview& a_oReviewService, ReviewFlowCallback a_oCallback) {
  // The answers may come after this routine is gone: they write into shared state only.
  auto oRequestError = std::make_shared<std::optional<std::string>>();
  a_oReviewService.Request([oRequestError](const std::string& a_oError) { *oRequestError = a_oError; });
  while (!oRequestError->has_value()) co_await eng::NextFrame{};
  if (!oRequestError->value().empty()) {
    if (a_oCallback) a_oCallback(*this, oRequestError->value());
    co_return;
  }

  auto oLaunchError = std::make_shared<std::optional<std::string>>();
  a_oReviewService.Launch([oLaunchError](const std::string& a_oError) { *oLaunchError = a_oError; });
  while (!oLaunchError->has_value()) co_await eng::NextFrame{};
  if (a_oCallback) a_oCallback(*this, oLaunchError->value());
}
