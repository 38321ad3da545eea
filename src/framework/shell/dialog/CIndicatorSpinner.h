#pragma once
// Turns its node clockwise at a steady rate in real time, so the busy spinner
// keeps turning while a popup has stopped game time. Main thread only.
#include "framework/shell/base/CComponent.h"

class CIndicatorSpinner : public CComponent {
 public:
  // Degrees per second.
  float m_fSpeed = 270.0f;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Update() override;

 private:
  float m_fAngle = 0.0f;
};
