#pragma once
// Button: a selectable that runs its click listeners when clicked while
// interactable. Main thread only.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Button final : public Selectable, public PointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks from code (same rules as a pointer click).
  void Press();

  void VisitFields(FieldVisitor& v) override { Selectable::VisitFields(v); }
};

}  // namespace eng
