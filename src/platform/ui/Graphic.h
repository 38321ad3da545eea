#pragma once
// Graphic: the base of everything a canvas draws (Image, Text).
//
// A graphic draws its node's rect in its colour. Two multipliers that are not
// stored sit on top of the colour: the tint of a selectable's colour transition
// and an alpha of its own (a toggle's check mark fading in and out). A graphic
// that is a raycast target catches the pointer over its rect (also when
// transparent: a clear image is how a touch blocker is made).
//
// Graphics are drawn and hit in hierarchy order below their canvas (later
// siblings over earlier ones). Main thread only.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool IsRaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  const Color& GetTint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  float GetAlphaMultiplier() const { return alpha_; }
  void SetAlphaMultiplier(float a) { alpha_ = a; }
  // Colour × tint, alpha × alpha multiplier: what is drawn.
  Color DrawColor() const;

  RectTransform* GetRectTransform();
  // The nearest enabled canvas on this node or above (null: not drawn).
  Canvas* GetCanvas() const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  Color tint_ = Color::White();
  float alpha_ = 1.0f;
};

}  // namespace eng
