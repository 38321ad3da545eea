#pragma once
// Selectable: the base of every control. It tracks the pointer (inside, pressed)
// and selection, and tints its target graphic by state: normal, highlighted
// (pointer over it), pressed, selected, disabled (not interactable). The tint
// fades over colors.fadeDuration seconds of real time.
//
// A control that is not interactable still takes the pointer events that reach
// it (nothing behind it gets them) but acts on none. Main thread only.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace eng {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None = 0, ColorTint = 1 };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, enabled and on an active node: the control acts on events.
  bool IsActiveAndInteractable() const { return interactable_ && IsActiveAndEnabled(); }

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;

  SelectionState CurrentState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(PointerEventData& e) override;
  void OnDeselect(PointerEventData& e) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  Selectable() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Re-evaluates the state; `instant` skips the fade.
  void RefreshState(bool instant);
  // The target graphic (the graphic on the same node unless one is set).
  Graphic* Target();

 private:
  void StartTint(const Color& target, bool instant);

  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  Color tintFrom_ = Color::White();
  Color tintTo_ = Color::White();
  float fadeElapsed_ = 0.0f;
  float fadeLength_ = 0.0f;
  bool fading_ = false;
};

}  // namespace eng
