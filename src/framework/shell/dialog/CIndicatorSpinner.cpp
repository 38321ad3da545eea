/*
 * Each frame moves an angle on by unscaled time and writes it to the node's z rotation.
 */
#include "framework/shell/dialog/CIndicatorSpinner.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

void CIndicatorSpinner::Update() {
  // At speed 270 a frame of 0.1 seconds adds -27 degrees; fmod keeps the angle between -360 and
  // 360, so it never grows without bound.
  m_fAngle = std::fmod(m_fAngle - m_fSpeed * eng::Time::Instance().UnscaledDeltaTime(), 360.0f);
  GetNode()->SetLocalEulerAngles({0.0f, 0.0f, m_fAngle});
}

void CIndicatorSpinner::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_fSpeed", m_fSpeed);
}
