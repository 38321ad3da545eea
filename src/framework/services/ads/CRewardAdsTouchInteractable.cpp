/*
 * Start, OnEnable and the timed late update all go through Refresh, which copies the manager's
 * answer to the cached flag and the controls.
 */
#include "framework/services/ads/CRewardAdsTouchInteractable.h"

#include <vector>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Node.h"
#include "platform/ui/Selectable.h"

void CRewardAdsTouchInteractable::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_eAdsType", m_eAdsType);
}

void CRewardAdsTouchInteractable::Awake() {
  CUIComponent::Awake();
  CScheduleManager::Inst().AddComponent(this);
}

void CRewardAdsTouchInteractable::Start() {
  CUIComponent::Start();
  Refresh();
}

void CRewardAdsTouchInteractable::OnEnable() {
  // The base makes every control interactable; the ad's state decides at once.
  CUIComponent::OnEnable();
  // Before the first Start this is skipped, as Start refreshes by itself.
  if (HasStarted()) Refresh();
}

void CRewardAdsTouchInteractable::OnLateUpdate(float a_fDeltaTime) {
  CUIComponent::OnLateUpdate(a_fDeltaTime);
  // Unscaled time keeps the checks running when game time is slowed or stopped. The reset drops
  // any overshoot: with frames of 0.2 s, a check comes every 0.6 s.
  m_fSkipTime += CScheduleManager::Inst().UnscaleDeltaTime();
  if (m_fSkipTime < CHECK_INTERVAL) return;
  m_fSkipTime = 0.0f;
  Refresh();
}

void CRewardAdsTouchInteractable::Refresh() {
  m_bIsInteractable = CAdsManager::IsCreated() && CAdsManager::Inst().IsLoadRewardAds(m_eAdsType);
  std::vector<eng::Selectable*> oSelectables;
  GetNode()->GetComponentsInChildren(oSelectables, true);
  // Overwrites whatever other code set on these controls, at the latest on the next check.
  for (eng::Selectable* pSelectable : oSelectables) pSelectable->SetInteractable(m_bIsInteractable);
}
