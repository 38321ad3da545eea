/*
 * Sizes its node to a share of the canvas, once at Start; later canvas changes are not followed.
 */
#include "framework/shell/input/CResizer.h"

#include <algorithm>

#include "framework/shell/base/CSceneManager.h"
#include "platform/ui/RectTransform.h"

void CResizer::Start() {
  CUIComponent::Start();
  // A rate of 1.5 from a data file becomes 1. At 0.5, a 1280 by 720 canvas gives 640 by 360.
  m_fSizeRate = std::clamp(m_fSizeRate, 0.0f, 1.0f);
  auto* pRect = eng::RectTransform::Of(GetNode());
  const glm::vec2 stSize = CSceneManager::CanvasSize * m_fSizeRate;
  pRect->SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, stSize.x);
  pRect->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, stSize.y);
}

void CResizer::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_fSizeRate", m_fSizeRate);
}
