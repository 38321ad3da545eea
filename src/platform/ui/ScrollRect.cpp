/*
 * Moves a content rectangle behind a view rectangle by dragging, leftover velocity, a spring or a
 * normalized position. It compares two boxes in the view's local space, which UpdateBounds
 * refreshes; CalculateOffset returns the shift that would close a gap at an end. Pointer handlers
 * place the content during a drag, while LateUpdate runs the other motion, measures the drag
 * velocity and reports changes to scrollbars and listeners. The boxes are cached, so they must be
 * refreshed after the content moves and before they are compared.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/ui/UiScene.h"

namespace eng {
namespace {

// Damps how far the content follows a pull past an end: the result has the pull's sign, grows ever
// more slowly and stays below viewSize. A pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100,
// about 35.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual game-programming form).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The step went past the target, so it ends there and the velocity becomes 0. The division needs
  // dt above 0, which LateUpdate checks.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransform::Of(GetNode());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  Rect vr = view->GetRect();
  viewBounds_ = {vr.Min(), vr.Max()};
  RectTransform* c = content.Get();
  if (!c) {
    contentBounds_ = Bounds{};
    return;
  }
  glm::vec3 corners[4];
  c->GetWorldCorners(corners);
  glm::mat4 toView = view->GetNode()->GetWorldToLocalMatrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (auto& w : corners) {
    glm::vec2 p(toView * glm::vec4(w, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::vec2 size = hi - lo;
  glm::vec2 center = (lo + hi) * 0.5f;
  glm::vec2 excess = viewBounds_.Size() - size;
  glm::vec2 pivot = c->GetPivot();
  // Content smaller than the view is padded to the view's size, and the pivot decides where the
  // padding goes. Width 60 in a view of 100 with pivot 0 moves the centre by +20, so the box keeps
  // its left edge and gains 40 on the right.
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0.0f) {
      center[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = viewBounds_.Size()[a];
    }
  }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the shift that brings the content box, once moved by delta, back over the view. With the
// view at 0..100 and the box at 20..220, minOffset is -20 and so is the result. The padding in
// UpdateBounds keeps a gap from opening at both ends of an axis together.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal) {
    float minOffset = viewBounds_.min.x - min.x, maxOffset = viewBounds_.max.x - max.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = viewBounds_.min.y - min.y, maxOffset = viewBounds_.max.y - max.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 cur = c->GetAnchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  // dragging_ is set only after the start point is known, since OnDrag measures from it.
  if (!ScreenPointToLocalPoint(View()->GetNode(), e.position, pointerStart_)) return;
  contentStart_ = content->GetAnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !IsActiveAndEnabled() || !content) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPoint(View()->GetNode(), e.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so rounding and damping do not
  // build up.
  glm::vec2 position = contentStart_ + (local - pointerStart_);
  glm::vec2 offset = CalculateOffset(position - content->GetAnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // position now sits exactly at the end; offset points against the pull, so subtracting its
    // damped form lets the content stick out a little.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewBounds_.Size()[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::Instance().UnscaledDeltaTime();
  glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (dt > 0.0f) {
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
      glm::vec2 cur = c->GetAnchoredPosition();
      glm::vec2 position = cur;
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
          float speed = velocity_[a];
          position[a] = SmoothDamp(cur[a], cur[a] + offset[a], speed, elasticity, dt);
          if (std::abs(speed) < 1.0f) speed = 0.0f;
          velocity_[a] = speed;
        } else if (inertia) {
          // Raising the rate to the power dt makes the slowdown independent of frame rate: at
          // 0.135, a speed of 1000 is 135 after one second.
          velocity_[a] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
          position[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        offset = CalculateOffset(position - cur);
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // prevPosition_ still holds the position of the previous pass. Blending evens out jerky
      // input: with dt 0.02 the velocity moves 20% of the way to the new value.
      glm::vec2 newVelocity = (c->GetAnchoredPosition() - prevPosition_) / dt;
      velocity_ = glm::mix(velocity_, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
  }
  glm::vec2 pos = c->GetAnchoredPosition();
  // hasPrev_ is false after enabling, so the first pass reports even when nothing moved. pos is
  // read before the listeners run, so content moved by one of them is reported on the next pass.
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      pos != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(GetNormalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = pos;
    hasPrev_ = true;
  }
}

// Content 300 wide in a view of 100 hides 200; with its left edge 50 to the left of the view's,
// the result is 0.25. It is not clamped, so a pull past an end gives values below 0 or above 1.
float ScrollRect::GetHorizontalNormalizedPosition() {
  UpdateBounds();
  float hidden = contentBounds_.Size().x - viewBounds_.Size().x;
  if (hidden <= 0.0001f) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
  return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

float ScrollRect::GetVerticalNormalizedPosition() {
  UpdateBounds();
  float hidden = contentBounds_.Size().y - viewBounds_.Size().y;
  if (hidden <= 0.0001f) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
  return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

glm::vec2 ScrollRect::GetNormalizedPosition() {
  return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}

// Places the content's lower edge so that the given share of the hidden length lies before the
// view: with 200 hidden and the view starting at 0, a value of 0.25 puts the edge at -50. Values
// that are not finite are ignored.
void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c || !std::isfinite(value)) return;
  UpdateBounds();
  float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
  float targetMin = viewBounds_.min[axis] - value * hidden;
  float shift = targetMin - contentBounds_.min[axis];
  if (std::abs(shift) <= 0.01f) return;
  // The shift is in the view's space; the content moves in its parent's.
  glm::vec3 d(0.0f);
  d[axis] = shift;
  Node* view = View()->GetNode();
  // Converting two points and subtracting them drops the translation but keeps rotation and scale.
  glm::vec3 from = view->TransformPoint(glm::vec3(0.0f)), to = view->TransformPoint(d);
  Node* parent = c->GetNode()->GetParent();
  glm::vec3 delta = parent ? parent->InverseTransformPoint(to) - parent->InverseTransformPoint(from) : to - from;
  c->GetNode()->SetLocalPosition(c->GetNode()->GetLocalPosition() + delta);
  velocity_[axis] = 0.0f;
  UpdateBounds();
}

// The handle shrinks while the content is pulled past an end: view 100 and content 400 give 0.25,
// or 0.2 with an offset of 20. updatingBars_ makes the listener from Bind ignore value changes
// caused here.
void ScrollRect::UpdateScrollbars(glm::vec2 offset) {
  updatingBars_ = true;
  if (Scrollbar* h = horizontalScrollbar_.Get()) {
    float size = contentBounds_.Size().x > 0.0f
                     ? std::clamp((viewBounds_.Size().x - std::abs(offset.x)) / contentBounds_.Size().x, 0.0f, 1.0f)
                     : 1.0f;
    h->SetSize(size);
    h->SetValueWithoutNotify(GetHorizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar_.Get()) {
    float size = contentBounds_.Size().y > 0.0f
                     ? std::clamp((viewBounds_.Size().y - std::abs(offset.y)) / contentBounds_.Size().y, 0.0f, 1.0f)
                     : 1.0f;
    v->SetSize(size);
    v->SetValueWithoutNotify(GetVerticalNormalizedPosition());
  }
  updatingBars_ = false;
}

void ScrollRect::Bind(Scrollbar* bar, int axis) {
  // Removing the earlier listener first keeps one bar from driving the position twice.
  Unbind(axis);
  if (!bar) return;
  boundBar_[axis] = bar;
  Handle<ScrollRect> self(this);
  barListener_[axis] = bar->onValueChanged.AddListener([self, axis](float value) {
    ScrollRect* s = self.Get();
    if (s && !s->updatingBars_) s->SetNormalized(value, axis);
  });
}

// Works from boundBar_, because the setters have already replaced their own handle when Bind calls
// this.
void ScrollRect::Unbind(int axis) {
  if (Scrollbar* old = boundBar_[axis].Get()) old->onValueChanged.RemoveListener(barListener_[axis]);
  boundBar_[axis].Reset();
  barListener_[axis] = 0;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  horizontalScrollbar_ = bar;
  if (IsActiveAndEnabled()) Bind(bar, 0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  verticalScrollbar_ = bar;
  if (IsActiveAndEnabled()) Bind(bar, 1);
}

// The setters, when called while disabled, and VisitFields only store the bars; their listeners
// are attached here.
void ScrollRect::OnEnable() {
  Bind(horizontalScrollbar_.Get(), 0);
  Bind(verticalScrollbar_.Get(), 1);
  hasPrev_ = false;
}

void ScrollRect::OnDisable() {
  Unbind(0);
  Unbind(1);
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Ref("content", content);
  v.Ref("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  v.Ref("horizontalScrollbar", horizontalScrollbar_);
  v.Ref("verticalScrollbar", verticalScrollbar_);
}

}  // namespace eng
