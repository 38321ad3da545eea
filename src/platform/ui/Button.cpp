/*
 * Sends pointer and code clicks through one interactable check.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActiveAndInteractable()) return;
  onClick.Invoke();
}

}  // namespace eng
