#pragma once
// Masks clip the graphics below them (their own node included) to their rect,
// for drawing and for hits: a part of a child outside the mask is neither drawn
// nor hit.
//   RectMask  clips to the rect; draws nothing itself
//   Mask      clips to the rect of the graphic on its node, which is drawn
//             unless showMaskGraphic is off (it still catches hits then)
// Main thread only.
#include "platform/core/Component.h"

namespace eng {

class RectMask final : public Component {
 public:
  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }
};

class Mask final : public Component {
 public:
  bool showMaskGraphic = true;
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("showMaskGraphic", showMaskGraphic);
  }
};

}  // namespace eng
