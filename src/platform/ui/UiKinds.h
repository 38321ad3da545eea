#pragma once
// Fast component kind checks for the UI's per-frame tree walks. dynamic_cast
// over every component of every node dominated layout and raycast costs; the
// kinds of a concrete component type are worked out once (with dynamic_cast)
// and cached by its type_info. Main thread only.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace eng {

class RectTransform;
class Graphic;
class Canvas;

enum UiKind : std::uint32_t {
  kUiRectTransform = 1u << 0,
  kUiGraphic = 1u << 1,
  kUiCanvas = 1u << 2,
  kUiMask = 1u << 3,  // RectMask or Mask
  kUiStencilMask = 1u << 4,  // Mask
  kUiImage = 1u << 5,
  kUiText = 1u << 6,
};

std::uint32_t UiKindsOf(const Component& c);

// The first live component of `node` of that kind.
RectTransform* FindRectTransform(const Node* node);
Canvas* FindCanvas(const Node* node);
// The node has an enabled mask (RectMask or Mask).
bool HasEnabledMask(const Node* node);

}  // namespace eng
