/*
 * Runs two draggable controls: one whose value lies between two settable ends, and one whose value
 * is 0..1 with a handle of variable length. Pointer input becomes a 0..1 position along the axis,
 * flipped for reversed directions, and goes on to Set, which limits and stores the value, updates
 * the visuals and then notifies. UpdateVisuals goes the other way and writes the value into the
 * anchors of the fill or handle. grabOffset_ carries the point where the handle was taken hold of
 * to later drag events.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/UiScene.h"

namespace eng {
namespace {

bool PointerIn(RectTransform* rt, const PointerEventData& e, glm::vec2& local) {
  return rt && ScreenPointToLocalPoint(rt->GetNode(), e.position, local) && rt->GetRect().Contains(local);
}

RectTransform* ParentOf(RectTransform* rt) { return rt ? rt->ParentRect() : nullptr; }

}  // namespace

// --- slider ----------------------------------------------------------------

int Slider::Axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::Reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  // Set returns early when the value is unchanged, yet the visuals must still move: a value of 5
  // goes from half to a quarter when the maximum goes from 10 to 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // The ends may be given in either order, but std::clamp needs them sorted.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float clamped = Clamp(v);
  // An unchanged value ends here, so a listener that writes the same value back starts no loop.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::GetNormalizedValue() const {
  if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = GetNormalizedValue();
  int a = Axis();
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 min(0.0f), max(1.0f);
    auto* image = fill->GetNode()->GetComponent<Image>();
    // A Filled image keeps the full rect and shows the value by its fill amount. Any other fill is
    // stretched by its anchors: 0.3 gives 0..0.3, or 0.7..1 when reversed.
    if (image && image->type == ImageType::Filled) {
      image->SetFillAmount(n);
    } else if (Reversed()) {
      min[a] = 1.0f - n;
    } else {
      max[a] = n;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 min(0.0f), max(1.0f);
    min[a] = max[a] = Reversed() ? 1.0f - n : n;
    handle->SetAnchors(min, max);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = handleRect ? ParentOf(handleRect.Get()) : ParentOf(fillRect.Get());
  if (!area) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPoint(area->GetNode(), e.position, local)) return;
  Rect r = area->GetRect();
  int a = Axis();
  if (r.Size()[a] <= 0.0f) return;
  // With the area starting at -100 and 200 wide, a pointer at 50 and a grab offset of 10 give (50
  // - 10 + 100) / 200 = 0.7.
  float t = std::clamp((local[a] - grabOffset_[a] - r.Min()[a]) / r.Size()[a], 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndInteractable()) return;
  glm::vec2 local;
  // Pressing the handle changes no value; the pointer's offset from the handle's pivot is kept for
  // UpdateDrag to subtract. A press elsewhere moves the value to the pointer at once.
  if (PointerIn(handleRect.Get(), e, local)) {
    grabOffset_ = local;
  } else {
    grabOffset_ = glm::vec2(0.0f);
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsActiveAndInteractable()) UpdateDrag(e);
}

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Ref("fillRect", fillRect);
  v.Ref("handleRect", handleRect);
  v.Field("direction", direction_);
  v.Field("minValue", minValue_);
  v.Field("maxValue", maxValue_);
  v.Field("wholeNumbers", wholeNumbers_);
  v.Field("value", value_);
  // Clamped only after the limits have been read, and without telling the listeners.
  if (v.IsReading()) value_ = Clamp(value_);
}

// --- scrollbar -------------------------------------------------------------

int Scrollbar::Axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}
bool Scrollbar::Reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Scrollbar::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
  size_ = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f;
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  numberOfSteps_ = std::max(steps, 0);
  Set(value_, true);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) v = 0.0f;
  v = std::clamp(v, 0.0f, 1.0f);
  // Five steps lie at 0, 0.25, 0.5, 0.75 and 1, so 0.3 becomes round(1.2) / 4 = 0.25. With 0 or 1
  // steps the value is continuous, which also avoids dividing by zero.
  if (numberOfSteps_ > 1) v = std::round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  int a = Axis();
  glm::vec2 min(0.0f), max(1.0f);
  // The handle travels only over the part it does not cover: size 0.25 and value 0.2 give anchors
  // 0.15..0.4, or 0.6..0.85 when reversed.
  float movement = value_ * (1.0f - size_);
  if (Reversed()) {
    min[a] = 1.0f - movement - size_;
    max[a] = 1.0f - movement;
  } else {
    min[a] = movement;
    max[a] = movement + size_;
  }
  handle->SetAnchors(min, max);
}

void Scrollbar::MoveHandleTo(const PointerEventData& e) {
  RectTransform* handle = handleRect.Get();
  RectTransform* container = ParentOf(handle);
  if (!container) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPoint(container->GetNode(), e.position, local)) return;
  Rect r = container->GetRect();
  int a = Axis();
  // Size minus sizeDelta is the span of the handle's anchors, so corner is the lower edge of that
  // span when centred on the pointer. In a container 200 wide with size 0.25, a pointer 100 from
  // the left gives (100 - 25) / 150 = 0.5.
  glm::vec2 anchorSpan = handle->GetRect().Size() - handle->GetSizeDelta();
  float corner = (local - grabOffset_ - r.Min())[a] - anchorSpan[a] * 0.5f;
  float remaining = r.Size()[a] * (1.0f - size_);
  if (remaining <= 0.0f) return;
  float t = std::clamp(corner / remaining, 0.0f, 1.0f);
  SetValue(Reversed() ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndInteractable()) return;
  glm::vec2 local;
  if (!PointerIn(handleRect.Get(), e, local)) {
    grabOffset_ = glm::vec2(0.0f);
    MoveHandleTo(e);
  }
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndInteractable()) return;
  glm::vec2 local;
  // Measured from the handle's centre, not its pivot as in the slider, because MoveHandleTo takes
  // off half the span.
  grabOffset_ = PointerIn(handleRect.Get(), e, local) ? local - handleRect->GetRect().Center() : glm::vec2(0.0f);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (IsActiveAndInteractable()) MoveHandleTo(e);
}

void Scrollbar::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Ref("handleRect", handleRect);
  v.Field("direction", direction_);
  v.Field("value", value_);
  v.Field("size", size_);
  v.Field("numberOfSteps", numberOfSteps_);
}

}  // namespace eng
