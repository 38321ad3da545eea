#include "framework/shell/base/CComponent.h"

#include "framework/shell/base/CSceneManager.h"

void CComponent::OnUpdate(float) {}
void CComponent::OnLateUpdate(float) {}

void CComponent::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  if (a_eEvent != ENavStackEvent::BACK_KEY_DOWN || IsIgnoreNavStackEvent) return;
  // The navigation stack installs this hook on a push; it takes the component off.
  if (NavStackCallback) {
    Callback oCallback = NavStackCallback;
    oCallback(this);
  }
}

void CComponent::VisitFields(eng::FieldVisitor& a_oVisitor) {
  eng::Component::VisitFields(a_oVisitor);
  a_oVisitor.Field("IsIgnoreAni", IsIgnoreAni);
  a_oVisitor.Field("IsIgnoreNavStackEvent", IsIgnoreNavStackEvent);
}

void CComponent::OnDestroy() {
  IsDestroy = true;
  // Each hook is taken out before it runs, so one that destroys or re-registers
  // cannot run twice. The owner's hook is for a running app only; the schedule
  // list and the navigation stack are left in every state of the app, so neither
  // keeps a component that is gone.
  if (CSceneManager::IsAppRunning() && DestroyCallback) {
    Callback oCallback = std::move(DestroyCallback);
    DestroyCallback = nullptr;
    oCallback(this);
  }
  if (ScheduleCallback) {
    Callback oCallback = std::move(ScheduleCallback);
    ScheduleCallback = nullptr;
    oCallback(this);
  }
  if (NavStackCallback) {
    Callback oCallback = std::move(NavStackCallback);
    NavStackCallback = nullptr;
    oCallback(this);
  }
}
