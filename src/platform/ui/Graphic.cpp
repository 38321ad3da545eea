/*
 * Combines a graphic's stored colour with its runtime multipliers, finds the canvas that draws it
 * and visits the fields that are kept.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"

namespace eng {

Color Graphic::DrawColor() const {
  Color c = color_ * tint_;
  c.a *= alpha_;
  return c;
}

RectTransform* Graphic::GetRectTransform() { return RectTransform::Of(GetNode()); }

Canvas* Graphic::GetCanvas() const {
  // A disabled canvas is passed over and the search goes on above it.
  for (Node* n = GetNode(); n; n = n->GetParent())
    if (auto* c = FindCanvas(n); c && c->IsEnabled()) return c;
  return nullptr;
}

void Graphic::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  glm::vec4 c = color_.ToVec4();
  v.Field("color", c);
  if (v.IsReading()) color_ = Color::FromVec4(c);
  v.Field("raycastTarget", raycastTarget_);
}

}  // namespace eng
