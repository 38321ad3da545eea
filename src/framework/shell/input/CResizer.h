#pragma once
// Sizes its node's rect to a share of the canvas: when started, m_fSizeRate is
// clamped to 0..1 (and kept clamped) and the rect's size becomes m_fSizeRate x
// the canvas size of the scene manager. Main thread only.
#include "framework/shell/base/CUIComponent.h"

class CResizer : public CUIComponent {
 public:
  float SizeRate() const { return m_fSizeRate; }

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Start() override;

  float m_fSizeRate = 1.0f;
};
