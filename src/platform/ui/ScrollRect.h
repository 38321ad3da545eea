#pragma once
// ScrollRect: drags its content inside its viewport (its own rect unless a
// viewport is set; put a RectMask on the viewport so children outside it are
// neither drawn nor hit).
//
// Dragging moves the content on the enabled axes. Movement types: Unrestricted;
// Elastic (the content may be pulled past the ends and springs back over about
// `elasticity` seconds); Clamped (it stops at the ends). After a drag the
// content keeps moving with its release velocity, slowing by decelerationRate
// per second (inertia). Content smaller than the viewport stays placed by its
// pivot. normalizedPosition runs 0..1 per axis (0 = left / bottom end shown).
// Scrollbars, when set, follow the position and size and drive it when dragged.
// onValueChanged runs with the normalized position whenever the content or the
// bounds move. Time is real time (unscaled). Main thread only.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvent.h"

namespace eng {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect final : public Component,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UiEvent<glm::vec2> onValueChanged;

  Scrollbar* GetHorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
  Scrollbar* GetVerticalScrollbar() const { return verticalScrollbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* bar);
  void SetVerticalScrollbar(Scrollbar* bar);

  glm::vec2 GetNormalizedPosition();
  void SetNormalizedPosition(glm::vec2 p);
  float GetHorizontalNormalizedPosition();
  float GetVerticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  glm::vec2 GetVelocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 Size() const { return max - min; }
    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
  };
  RectTransform* View();
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentAnchoredPosition(glm::vec2 p);
  void SetNormalized(float value, int axis);
  void UpdateScrollbars(glm::vec2 offset);
  void Bind(Scrollbar* bar, int axis);
  void Unbind(int axis);

  Handle<Scrollbar> horizontalScrollbar_;
  Handle<Scrollbar> verticalScrollbar_;
  int barListener_[2] = {0, 0};
  Handle<Scrollbar> boundBar_[2];

  Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  glm::vec2 velocity_{0.0f};
  glm::vec2 prevPosition_{0.0f};
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  bool dragging_ = false;
  bool hasPrev_ = false;
  bool updatingBars_ = false;
};

}  // namespace eng
