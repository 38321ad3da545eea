#pragma once
// Slider and Scrollbar.
//
// Slider: a value between minValue and maxValue (whole numbers optional),
// always clamped. Its fill rect spans from the start to the value (or, when the
// fill has a filled Image, its fill amount shows the value) and its handle rect
// sits at the value. Pressing or dragging over the slider sets the value from
// the pointer (a press on the handle keeps the handle where it was grabbed).
//
// Scrollbar: a value 0..1 and a handle whose size (0..1) is the visible part;
// dragging the handle moves the value, a press on the track moves the handle
// there. numberOfSteps > 1 snaps the value to that many steps.
//
// Both run onValueChanged only when the value changes. Main thread only.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider final : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  SliderDirection GetDirection() const { return direction_; }
  void SetDirection(SliderDirection d);
  float GetMinValue() const { return minValue_; }
  float GetMaxValue() const { return maxValue_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool GetWholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float GetValue() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float GetNormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.Use(); }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  int Axis() const;
  bool Reversed() const;

  SliderDirection direction_ = SliderDirection::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  glm::vec2 grabOffset_{0.0f};
};

class Scrollbar final : public Selectable,
                        public BeginDragHandler,
                        public DragHandler,
                        public InitializePotentialDragHandler {
 public:
  Handle<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  SliderDirection GetDirection() const { return direction_; }
  void SetDirection(SliderDirection d);
  float GetValue() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float GetSize() const { return size_; }
  void SetSize(float s);
  int GetNumberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int steps);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.Use(); }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void MoveHandleTo(const PointerEventData& e);
  int Axis() const;
  bool Reversed() const;

  SliderDirection direction_ = SliderDirection::LeftToRight;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  glm::vec2 grabOffset_{0.0f};
};

}  // namespace eng
