#pragma once
// One switch for a button's whole touch feel: SetInteractable makes the
// selectable controls below it and the button on its node interactable or not,
// and enables or disables the CTouchScaler and CTouchSndPlayer of its node, so a
// disabled button neither clicks, scales nor sounds. Main thread only.
#include "framework/shell/base/CUIComponent.h"

class CTouchInteractable : public CUIComponent {
 public:
  void SetInteractable(bool a_bIsEnable);

  void VisitFields(eng::FieldVisitor& a_oVisitor) override { CUIComponent::VisitFields(a_oVisitor); }
};
