#pragma once
// Base of every component of the app framework and the game.
//
// OnUpdate / OnLateUpdate are not called by the engine: the schedule manager calls
// them every frame with its clamped frame time, only for components registered with
// it (CScheduleManager::AddComponent), not destroyed and whose node is active.
//
// Hooks: DestroyCallback is free for any owner (it runs while the app is running);
// ScheduleCallback is installed by the schedule manager on registration and
// NavStackCallback by the navigation stack on a push. Both of these run on every
// destruction, whatever the app's state, so a destroyed component never stays in
// the schedule list or on the stack. Each hook receives the component; it must not
// keep the raw pointer past the call (keep a Handle). Main thread only.
#include <functional>

#include "framework/shell/base/ENavStackEvent.h"
#include "platform/core/Component.h"

class CComponent : public eng::Component {
 public:
  using Callback = std::function<void(CComponent*)>;

  bool IsDestroy = false;
  bool IsIgnoreAni = false;
  bool IsIgnoreNavStackEvent = false;

  Callback DestroyCallback;
  Callback ScheduleCallback;
  Callback NavStackCallback;

  // Called by the schedule manager (see above). Empty in the base.
  virtual void OnUpdate(float a_fDeltaTime);
  virtual void OnLateUpdate(float a_fDeltaTime);
  // BACK_KEY_DOWN takes the component off the navigation stack (through its
  // NavStackCallback) unless IsIgnoreNavStackEvent; other events are ignored.
  virtual void OnReceiveNavStackEvent(ENavStackEvent a_eEvent);

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  // Subclasses that override these call the base.
  void Awake() override {}
  void Start() override {}
  void OnDestroy() override;
};
