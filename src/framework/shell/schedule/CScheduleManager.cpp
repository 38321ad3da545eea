/*
 * Drives registered components, timers and a batched callback queue from the per-frame Update and
 * LateUpdate. Changes made from inside a call go to pending lists or are only marked, so the list
 * being walked is not reshaped under the loop. Update applies pending components, works out the
 * clamped frame times, updates the components and then ticks the timers. LateUpdate reuses those
 * frame times, so it relies on Update having run first, and ends by running the callback batch
 * when it is due. Callbacks posted from other threads first cross over through the main-thread
 * queue, which is why the lists themselves need no lock.
 */
#include "framework/shell/schedule/CScheduleManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {
// Static initialisation runs on the main thread before main.
const std::thread::id g_oMainThreadID = std::this_thread::get_id();

bool IsMainThread() { return std::this_thread::get_id() == g_oMainThreadID; }

// Tested again for every call, because an earlier component in the same pass may have destroyed or
// deactivated this one.
bool IsUpdatable(CComponent* a_oComponent) {
  return a_oComponent != nullptr && !a_oComponent->IsDestroy && a_oComponent->GetNode() != nullptr &&
         a_oComponent->GetNode()->IsActiveInHierarchy();
}

// Runs a posted closure on the main thread's instance (made when missing).
void WithInst(const char* a_pWhat, const std::function<void(CScheduleManager&)>& a_oFunc) {
  if (eng::World::Current() == nullptr) {
    eng::LogError(std::string("CScheduleManager::") + a_pWhat + ": no world is running; the call is dropped");
    return;
  }
  a_oFunc(CScheduleManager::Inst());
}
}  // namespace

float CScheduleManager::FrameTimeBound(int a_nFrameRate) {
  // With a target of 60 the bound is 2 / 60, about 0.033 s; with 0 or a negative rate it is 2 /
  // 30, about 0.067 s.
  int nFrameRate = a_nFrameRate > 0 ? a_nFrameRate : DEF_FRAME_RATE;
  return 2.0f / static_cast<float>(nFrameRate);
}

// --- components ----------------------------------------------------------------------
void CScheduleManager::AddComponent(CComponent* a_oComponent) {
  if (a_oComponent == nullptr || a_oComponent->IsDestroy) return;
  eng::InstanceId nID = a_oComponent->GetInstanceId();
  auto oHasID = [nID](const STComponentInfo& a_stInfo) { return a_stInfo.m_nID == nID; };
  // Both lists are searched, so a component added twice is called once per frame whether or not
  // its first registration has been applied.
  if (std::any_of(m_oComponentInfoList.begin(), m_oComponentInfoList.end(), oHasID)) return;
  if (std::any_of(m_oAddComponentInfoList.begin(), m_oAddComponentInfoList.end(), oHasID)) return;
  m_oAddComponentInfoList.push_back({nID, a_oComponent});
}

void CScheduleManager::RemoveComponent(CComponent* a_oComponent) {
  if (a_oComponent == nullptr) return;
  eng::InstanceId nID = a_oComponent->GetInstanceId();
  auto oHasID = [nID](const STComponentInfo& a_stInfo) { return a_stInfo.m_nID == nID; };
  if (!std::any_of(m_oComponentInfoList.begin(), m_oComponentInfoList.end(), oHasID)) return;
  if (std::any_of(m_oRemoveComponentInfoList.begin(), m_oRemoveComponentInfoList.end(), oHasID)) return;
  // The entry stays in the main list until the next update, so the component can still be called
  // for the rest of this frame.
  m_oRemoveComponentInfoList.push_back({nID, a_oComponent});
}

bool CScheduleManager::IsRegistered(const CComponent* a_oComponent) const {
  if (a_oComponent == nullptr) return false;
  eng::InstanceId nID = a_oComponent->GetInstanceId();
  return std::any_of(m_oComponentInfoList.begin(), m_oComponentInfoList.end(),
                     [nID](const STComponentInfo& a_stInfo) { return a_stInfo.m_nID == nID; });
}

void CScheduleManager::ApplyPendingComponents() {
  if (!m_oAddComponentInfoList.empty()) {
    // The callback below holds a handle rather than a plain pointer, so a component that outlives
    // this manager calls nothing.
    eng::Handle<CScheduleManager> oSelf(this);
    for (auto& stInfo : m_oAddComponentInfoList) {
      CComponent* pComponent = stInfo.m_oComponent.Get();
      // Destroyed before its registration was applied: it is never called, and
      // nothing of it is kept.
      if (pComponent == nullptr || pComponent->IsDestroy || IsRegistered(pComponent)) continue;
      m_oComponentInfoList.push_back(stInfo);
      pComponent->ScheduleCallback = [oSelf](CComponent* a_oComponent) {
        if (CScheduleManager* pSelf = oSelf.Get()) pSelf->RemoveComponent(a_oComponent);
      };
    }
    m_oAddComponentInfoList.clear();
  }
  if (!m_oRemoveComponentInfoList.empty()) {
    for (auto& stInfo : m_oRemoveComponentInfoList) {
      if (CComponent* pComponent = stInfo.m_oComponent.Get()) pComponent->ScheduleCallback = nullptr;
      // Matched by id and not by pointer, so the entry is found even when the component is already
      // gone.
      auto oIter = std::find_if(m_oComponentInfoList.begin(), m_oComponentInfoList.end(),
                                [&stInfo](const STComponentInfo& a_stInfo) { return a_stInfo.m_nID == stInfo.m_nID; });
      if (oIter != m_oComponentInfoList.end()) m_oComponentInfoList.erase(oIter);
    }
    m_oRemoveComponentInfoList.clear();
  }
}

void CScheduleManager::Update() {
  ApplyPendingComponents();
  const eng::Time& oTime = eng::Time::Instance();
  float fBound = FrameTimeBound(oTime.TargetFrameRate());
  // One long frame cannot make components jump: at a target of 60, a 0.5 s hitch is passed on as
  // about 0.033 s. A negative time becomes 0.
  m_fDeltaTime = std::clamp(oTime.DeltaTime(), 0.0f, fBound);
  m_fUnscaleDeltaTime = std::clamp(oTime.UnscaledDeltaTime(), 0.0f, fBound);

  bool bIsAnyGone = false;
  // By index: an update may register more (they wait in the pending list).
  for (std::size_t i = 0; i < m_oComponentInfoList.size(); ++i) {
    CComponent* pComponent = m_oComponentInfoList[i].m_oComponent.Get();
    if (pComponent == nullptr) {
      // Only noted here; erasing inside the loop would shift the entries and skip the next
      // component.
      bIsAnyGone = true;
      continue;
    }
    if (IsUpdatable(pComponent)) pComponent->OnUpdate(m_fDeltaTime);
  }
  if (bIsAnyGone) {
    std::erase_if(m_oComponentInfoList, [](const STComponentInfo& a_stInfo) { return !a_stInfo.m_oComponent; });
  }
  // Timers come after the component updates, so a timer added in an OnUpdate already gets this
  // frame's time.
  TickTimers();
}

void CScheduleManager::LateUpdate() {
  // Adds the clamped unscaled time, so a time scale of 0 does not hold back the batch, and a long
  // hitch counts only up to the bound.
  m_fSkipTime += m_fUnscaleDeltaTime;
  for (std::size_t i = 0; i < m_oComponentInfoList.size(); ++i) {
    CComponent* pComponent = m_oComponentInfoList[i].m_oComponent.Get();
    if (IsUpdatable(pComponent)) pComponent->OnLateUpdate(m_fDeltaTime);
  }
  if (m_fSkipTime >= CALLBACK_BATCH_INTERVAL) {
    // The excess is not carried over: four frames of 0.04 s reach 0.16 s, the batch runs, and the
    // next wait starts from 0 instead of 0.01.
    m_fSkipTime = 0.0f;
    RunCallbackBatch();
  }
}

// --- callbacks -----------------------------------------------------------------------
void CScheduleManager::AddCallback(const std::string& a_oKey, std::function<void()> a_oCallback) {
  if (IsMainThread()) {
    // Capturing by reference is fine here because WithInst calls the closure before it returns.
    WithInst("AddCallback", [&](CScheduleManager& a_oInst) { a_oInst.QueueCallback(a_oKey, std::move(a_oCallback)); });
    return;
  }
  // The closure runs later, when the caller's key may no longer exist, so it owns its key and
  // callback. It is mutable so that both can be moved on into the queue.
  eng::MainThreadQueue::Instance().Post([oKey = a_oKey, oCallback = std::move(a_oCallback)]() mutable {
    WithInst("AddCallback", [&](CScheduleManager& a_oInst) { a_oInst.QueueCallback(std::move(oKey), std::move(oCallback)); });
  });
}

void CScheduleManager::RemoveCallback(const std::string& a_oKey) {
  if (IsMainThread()) {
    WithInst("RemoveCallback", [&](CScheduleManager& a_oInst) { a_oInst.QueueRemoveCallback(a_oKey); });
    return;
  }
  eng::MainThreadQueue::Instance().Post([oKey = a_oKey]() mutable {
    WithInst("RemoveCallback", [&](CScheduleManager& a_oInst) { a_oInst.QueueRemoveCallback(std::move(oKey)); });
  });
}

void CScheduleManager::QueueCallback(std::string a_oKey, std::function<void()> a_oCallback) {
  // Only a callback posted from inside a running batch can meet that batch.
  if (m_bIsRunningBatch &&
      std::any_of(m_oCallbackInfoList.begin(), m_oCallbackInfoList.end(),
                  [&a_oKey](const STCallbackInfo& a_stInfo) { return a_stInfo.m_oKey == a_oKey; })) {
    return;
  }
  // Keys are not merged while waiting: two callbacks posted under one key between batches both
  // run.
  m_oAddCallbackInfoList.push_back({std::move(a_oKey), std::move(a_oCallback)});
}

void CScheduleManager::QueueRemoveCallback(std::string a_oKey) {
  if (!m_bIsRunningBatch) return;
  bool bIsInBatch = std::any_of(m_oCallbackInfoList.begin(), m_oCallbackInfoList.end(),
                                [&a_oKey](const STCallbackInfo& a_stInfo) { return a_stInfo.m_oKey == a_oKey; });
  if (bIsInBatch) m_oRemoveCallbackInfoList.push_back(std::move(a_oKey));
}

void CScheduleManager::RunCallbackBatch() {
  if (m_oAddCallbackInfoList.empty() && m_oRemoveCallbackInfoList.empty()) return;
  // The running list was left empty by the previous batch, so the swap takes all waiting callbacks
  // and leaves an empty list for new posts. The loop below therefore never sees its own list grow.
  m_oCallbackInfoList.swap(m_oAddCallbackInfoList);
  m_oAddCallbackInfoList.clear();
  if (!m_oRemoveCallbackInfoList.empty()) {
    std::erase_if(m_oCallbackInfoList, [this](const STCallbackInfo& a_stInfo) {
      return std::find(m_oRemoveCallbackInfoList.begin(), m_oRemoveCallbackInfoList.end(), a_stInfo.m_oKey) !=
             m_oRemoveCallbackInfoList.end();
    });
    m_oRemoveCallbackInfoList.clear();
  }
  // No lock is held here: callbacks may post (into the next batch).
  m_bIsRunningBatch = true;
  for (auto& stInfo : m_oCallbackInfoList) {
    if (!stInfo.m_oCallback) continue;
    // A standard exception is logged with the key, and the remaining callbacks of the batch still
    // run.
    try {
      stInfo.m_oCallback();
    } catch (const std::exception& oException) {
      eng::LogException("CScheduleManager: callback '" + stInfo.m_oKey + "' threw: " + oException.what());
    }
  }
  m_bIsRunningBatch = false;
  // Cleared only after the whole batch, since QueueCallback compares new keys with this list,
  // including those of callbacks that have already run.
  m_oCallbackInfoList.clear();
}

// --- timers --------------------------------------------------------------------------
std::uint64_t CScheduleManager::AddTimer(CComponent* a_oComponent, float a_fInterval, std::uint32_t a_nRepeat,
                                         std::function<void()> a_oCallback, bool a_bIsRealtime) {
  // Written as a negated >= so that a NaN interval is refused too; a plain < 0 test would let it
  // through.
  if (a_oComponent == nullptr || !a_oCallback || !(a_fInterval >= 0.0f) || a_nRepeat == 0) {
    eng::LogError("CScheduleManager::AddTimer: needs an owner, a callback, an interval >= 0 and a repeat count > 0");
    return 0;
  }
  STTimerInfo stInfo;
  // Ids start at 1, which leaves 0 free to mean a refused timer.
  stInfo.m_nID = m_nNextTimerID++;
  stInfo.m_oOwner = a_oComponent;
  stInfo.m_fInterval = a_fInterval;
  stInfo.m_nRemain = a_nRepeat;
  stInfo.m_bIsRealtime = a_bIsRealtime;
  stInfo.m_oCallback = std::move(a_oCallback);
  m_oTimerInfoList.push_back(std::move(stInfo));
  return m_oTimerInfoList.back().m_nID;
}

void CScheduleManager::RemoveTimer(std::uint64_t a_nTimerID) {
  for (auto& stInfo : m_oTimerInfoList) {
    // Marked instead of erased, because the call may come from a timer callback while TickTimers
    // is walking the list. The entry is erased at the end of a tick.
    if (stInfo.m_nID == a_nTimerID) stInfo.m_nRemain = 0;
  }
}

void CScheduleManager::TickTimers() {
  if (m_oTimerInfoList.empty()) return;
  // By index and by id: a callback may add or remove timers.
  std::size_t nNumTimers = m_oTimerInfoList.size();
  // The count is fixed before the loop, so a timer added by a callback waits for the next frame.
  // Nothing is erased until the loop ends, which keeps the indexes valid.
  for (std::size_t i = 0; i < nNumTimers; ++i) {
    auto& stTimer = m_oTimerInfoList[i];
    CComponent* pOwner = stTimer.m_oOwner.Get();
    // Only destruction of the owner stops a timer; it keeps running while the owner's node is
    // inactive.
    if (pOwner == nullptr || pOwner->IsDestroy) stTimer.m_nRemain = 0;
    // Also skips a timer that an earlier callback removed in this same pass.
    if (stTimer.m_nRemain == 0) continue;
    stTimer.m_fElapsed += stTimer.m_bIsRealtime ? m_fUnscaleDeltaTime : m_fDeltaTime;
    if (stTimer.m_fElapsed < stTimer.m_fInterval) continue;
    // One call per frame at most, like a frame-driven timer service.
    stTimer.m_fElapsed = stTimer.m_fInterval > 0.0f ? std::fmod(stTimer.m_fElapsed, stTimer.m_fInterval) : 0.0f;
    // Counted down before the call, so a RemoveTimer from inside the callback has the last word. A
    // repeat of 3 gives three calls; the unbounded value is never lowered.
    if (stTimer.m_nRemain != UNBOUNDED_REPEAT) --stTimer.m_nRemain;
    std::function<void()> oCallback = stTimer.m_oCallback;  // the list may grow during the call
    oCallback();
  }
  std::erase_if(m_oTimerInfoList, [](const STTimerInfo& a_stInfo) { return a_stInfo.m_nRemain == 0; });
}
