#pragma once
// The app's clock and the main thread's callback batch.
//
// Components: AddComponent / RemoveComponent queue a change that the next update
// applies; registered components get OnUpdate and OnLateUpdate every frame, in
// registration order, with the frame time clamped to twice the target frame time
// (a rate <= 0 counts as 30 frames per second), while they are not destroyed and
// their node is active. The list keeps handles: a component destroyed anywhere in
// the process (registered or still pending) is dropped, never called.
//
// Callbacks: AddCallback(key, callback) may be called from any thread. From other
// threads it goes through the engine's main-thread queue; on the main thread it is
// queued at once. Every 0.15 s of real time (checked at the end of every frame,
// whether or not anything is registered) the queued callbacks run as one batch, in
// posting order. A callback posted while a batch runs waits for the next batch, and
// one posted under the key of a callback of the running batch is ignored. The batch
// runs outside every lock, so a callback may post.
//
// Timers: AddTimer hands a callback to the timer service on this loop; a timer
// stops when its owner component is destroyed.
//
// Everything but AddCallback / RemoveCallback: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/shell/base/CSingleton.h"
#include "platform/core/Object.h"

struct STComponentInfo {
  eng::InstanceId m_nID = 0;
  eng::Handle<CComponent> m_oComponent;
};

struct STCallbackInfo {
  std::string m_oKey;
  std::function<void()> m_oCallback;
};

class CScheduleManager : public CSingleton<CScheduleManager> {
 public:
  static constexpr float CALLBACK_BATCH_INTERVAL = 0.15f;
  static constexpr int DEF_FRAME_RATE = 30;
  static constexpr std::uint32_t UNBOUNDED_REPEAT = 4294967295u;

  // Twice the frame time at a_nFrameRate frames per second (<= 0 counts as 30).
  static float FrameTimeBound(int a_nFrameRate);

  void AddComponent(CComponent* a_oComponent);
  void RemoveComponent(CComponent* a_oComponent);
  bool IsRegistered(const CComponent* a_oComponent) const;

  // Any thread.
  static void AddCallback(const std::string& a_oKey, std::function<void()> a_oCallback);
  static void RemoveCallback(const std::string& a_oKey);

  // Returns the timer's id (0 when refused: no owner, no callback, interval < 0).
  std::uint64_t AddTimer(CComponent* a_oComponent, float a_fInterval, std::uint32_t a_nRepeat,
                         std::function<void()> a_oCallback, bool a_bIsRealtime = false);
  std::uint64_t AddRepeatTimer(CComponent* a_oComponent, float a_fInterval, std::function<void()> a_oCallback,
                               bool a_bIsRealtime = false) {
    return AddTimer(a_oComponent, a_fInterval, UNBOUNDED_REPEAT, std::move(a_oCallback), a_bIsRealtime);
  }
  void RemoveTimer(std::uint64_t a_nTimerID);

  float DeltaTime() const { return m_fDeltaTime; }
  float UnscaleDeltaTime() const { return m_fUnscaleDeltaTime; }
  std::size_t NumComponents() const { return m_oComponentInfoList.size(); }
  std::size_t NumPendingCallbacks() const { return m_oAddCallbackInfoList.size(); }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void QueueCallback(std::string a_oKey, std::function<void()> a_oCallback);
  void QueueRemoveCallback(std::string a_oKey);
  void ApplyPendingComponents();
  void RunCallbackBatch();
  void TickTimers();

  struct STTimerInfo {
    std::uint64_t m_nID = 0;
    eng::Handle<CComponent> m_oOwner;
    float m_fInterval = 0.0f;
    float m_fElapsed = 0.0f;
    std::uint32_t m_nRemain = 0;
    bool m_bIsRealtime = false;
    std::function<void()> m_oCallback;
  };

  float m_fSkipTime = 0.0f;
  std::vector<STCallbackInfo> m_oCallbackInfoList;
  std::vector<STCallbackInfo> m_oAddCallbackInfoList;
  std::vector<std::string> m_oRemoveCallbackInfoList;
  std::vector<STComponentInfo> m_oComponentInfoList;
  std::vector<STComponentInfo> m_oAddComponentInfoList;
  std::vector<STComponentInfo> m_oRemoveComponentInfoList;
  std::vector<STTimerInfo> m_oTimerInfoList;
  std::uint64_t m_nNextTimerID = 1;
  bool m_bIsRunningBatch = false;
  float m_fDeltaTime = 0.0f;
  float m_fUnscaleDeltaTime = 0.0f;
};
