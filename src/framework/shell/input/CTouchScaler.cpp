/*
 * Turns pointer events into scale changes: press and release both end in SetScale, which kills the
 * running tween first, so two tweens never drive the node's scale at once.
 */
#include "framework/shell/input/CTouchScaler.h"

#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Node.h"
#include "platform/core/NodeTweens.h"

void CTouchScaler::Awake() {
  CUIComponent::Awake();
  // Overwrites a value set before Awake; set another base scale afterwards.
  OriginScale = glm::vec3(1.0f);
}

void CTouchScaler::OnPointerDown(eng::PointerEventData&) { StartPressAni(); }
void CTouchScaler::OnPointerUp(eng::PointerEventData&) { StartReleaseAni(); }

void CTouchScaler::SetScale(const glm::vec3& a_stScale, bool a_bIsAni) {
  ResetAni();
  if (a_bIsAni && !IsIgnoreAni) {
    m_oAni = eng::TweenLocalScale(GetNode(), a_stScale, m_fDuration).SetEase(eng::Ease::Linear).SetUpdate(true);
  } else {
    GetNode()->SetLocalScale(a_stScale);
  }
}

void CTouchScaler::OnDestroy() {
  CUIComponent::OnDestroy();
  // During app shutdown the tween is left alone.
  if (CSceneManager::IsAppRunning()) ResetAni();
}

void CTouchScaler::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_fDuration", m_fDuration);
  a_oVisitor.Field("m_fTouchScale", m_fTouchScale);
}
