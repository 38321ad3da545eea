#pragma once
// The press feel of a button: pointer down (or StartPressAni) scales the node to
// OriginScale x m_fTouchScale, pointer up (or StartReleaseAni) back to
// OriginScale, over m_fDuration with linear easing in real time (a paused game
// still has buttons that respond). With IsIgnoreAni the scale is set at once.
// The running tween is killed when a new one starts and when the component is
// destroyed. Main thread only.
#include <glm/glm.hpp>

#include "framework/shell/base/CUIComponent.h"
#include "platform/core/Tween.h"
#include "platform/ui/PointerEvents.h"

class CTouchScaler : public CUIComponent, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  glm::vec3 OriginScale{1.0f};

  void SetTouchScale(float a_fScale) { m_fTouchScale = a_fScale; }
  float TouchScale() const { return m_fTouchScale; }
  float Duration() const { return m_fDuration; }

  void StartPressAni() { SetScale(OriginScale * m_fTouchScale, true); }
  void StartReleaseAni() { SetScale(OriginScale, true); }
  virtual void ResetAni() { m_oAni.Kill(); }

  void OnPointerDown(eng::PointerEventData& a_oEventData) override;
  void OnPointerUp(eng::PointerEventData& a_oEventData) override;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  float m_fDuration = 0.25f;
  float m_fTouchScale = 1.05f;
  eng::Tween m_oAni;

 private:
  void SetScale(const glm::vec3& a_stScale, bool a_bIsAni);
};
