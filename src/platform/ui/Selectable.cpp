/*
 * Keeps flags for the pointer, the press and the selection, and shows the resulting state as a
 * tint on the target graphic. Event handlers change a flag and call RefreshState, which picks the
 * colour for CurrentState and hands it to StartTint; that either sets the tint at once or records
 * a fade for Update to run. Enabling applies the tint without a fade, and disabling clears the
 * flags.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace eng {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // Without this, a press begun earlier would show again when the control becomes interactable.
  if (!interactable) pointerDown_ = false;
  RefreshState(false);
}

// The first match wins: a pressed control stays Pressed when the pointer leaves it, and a selected
// one does not show Highlighted.
SelectionState Selectable::CurrentState() const {
  if (!IsActiveAndInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() { Target(); }

Graphic* Selectable::Target() {
  if (targetGraphic.IsEmpty() && GetNode()) targetGraphic = GetNode()->GetComponent<Graphic>();
  return targetGraphic.Get();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = selected_ = false;
  fading_ = false;
  if (Graphic* g = Target(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

void Selectable::OnPointerDown(PointerEventData&) {
  // Only the press is refused here; the other handlers keep their flags current, so the state is
  // right once the control is interactable again.
  if (!IsActiveAndInteractable()) return;
  pointerDown_ = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState(false);
}

void Selectable::OnSelect(PointerEventData&) {
  selected_ = true;
  RefreshState(false);
}

void Selectable::OnDeselect(PointerEventData&) {
  selected_ = false;
  RefreshState(false);
}

void Selectable::RefreshState(bool instant) {
  if (transition != Transition::ColorTint) return;
  Color c;
  switch (CurrentState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  StartTint(c * colors.colorMultiplier, instant);
}

void Selectable::StartTint(const Color& target, bool instant) {
  Graphic* g = Target();
  if (!g) return;
  if (instant || colors.fadeDuration <= 0.0f) {
    g->SetTint(target);
    fading_ = false;
    return;
  }
  // A repeated refresh with the same target must not restart the fade, or it would take longer.
  if (fading_ && tintTo_ == target) return;
  // Starting from the tint the graphic has now avoids a jump when a fade is interrupted.
  tintFrom_ = g->GetTint();
  tintTo_ = target;
  fadeElapsed_ = 0.0f;
  fadeLength_ = colors.fadeDuration;
  fading_ = true;
}

void Selectable::Update() {
  if (!fading_) return;
  Graphic* g = Target();
  if (!g) {
    fading_ = false;
    return;
  }
  fadeElapsed_ += Time::Instance().UnscaledDeltaTime();
  float t = fadeLength_ > 0.0f ? fadeElapsed_ / fadeLength_ : 1.0f;
  g->SetTint(Color::Lerp(tintFrom_, tintTo_, t));
  if (t >= 1.0f) fading_ = false;
}

void Selectable::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("interactable", interactable_);
  v.Field("transition", transition);
  auto color = [&v](const char* name, Color& c) {
    glm::vec4 x = c.ToVec4();
    v.Field(name, x);
    // When writing, x is just a copy for the visitor; when reading, it holds the stored value to
    // put back.
    if (v.IsReading()) c = Color::FromVec4(x);
  };
  color("normalColor", colors.normalColor);
  color("highlightedColor", colors.highlightedColor);
  color("pressedColor", colors.pressedColor);
  color("selectedColor", colors.selectedColor);
  color("disabledColor", colors.disabledColor);
  v.Field("colorMultiplier", colors.colorMultiplier);
  v.Field("fadeDuration", colors.fadeDuration);
  v.Ref("targetGraphic", targetGraphic);
}

}  // namespace eng
