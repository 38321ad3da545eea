#pragma once
// Pointer event data and the handler interfaces the event system calls.
//
// A component receives an event by deriving from the handler interface (next to
// Component). For an event at a node, the event system walks from the node up to
// the nearest node that has an active, enabled component implementing that
// interface, and calls every such component of that node (bubbling stops there).
// Enter and exit go to every node of the hovered chain that handles them.
// Handlers run on the main thread, during the event system's frame step; they
// may destroy or reparent nodes.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace eng {

class Graphic;

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 delta{0.0f};          // movement this frame (end drag: the last movement)
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec3 worldPosition{0.0f};  // of the current hit on its graphic's plane
  Handle<Node> pointerEnter;      // the node under the pointer (the hit graphic's node)
  Handle<Node> pointerPress;      // the node that took the press (down, else click handler)
  Handle<Node> rawPointerPress;   // the node hit when the press began
  Handle<Node> pointerDrag;       // the node that takes the drag
  Handle<Node> pointerCurrentRaycast;  // the node hit now
  Handle<Node> pointerPressRaycast;    // the node hit when the press began
  Handle<Graphic> currentGraphic;      // the graphic hit now
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  double clickTime = 0.0;  // real seconds of the last click
  bool used = false;       // set by a handler that consumed the event
  void Use() { used = true; }
};

#define ENG_UI_HANDLER(Name, Method, Arg)      \
  class Name {                                 \
   public:                                     \
    virtual ~Name() = default;                 \
    virtual void Method(Arg eventData) = 0;    \
  };

ENG_UI_HANDLER(PointerDownHandler, OnPointerDown, PointerEventData&)
ENG_UI_HANDLER(PointerUpHandler, OnPointerUp, PointerEventData&)
ENG_UI_HANDLER(PointerClickHandler, OnPointerClick, PointerEventData&)
ENG_UI_HANDLER(PointerEnterHandler, OnPointerEnter, PointerEventData&)
ENG_UI_HANDLER(PointerExitHandler, OnPointerExit, PointerEventData&)
// Sent to the drag handler when the press begins, before any drag (stops inertia).
ENG_UI_HANDLER(InitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData&)
ENG_UI_HANDLER(BeginDragHandler, OnBeginDrag, PointerEventData&)
ENG_UI_HANDLER(DragHandler, OnDrag, PointerEventData&)
ENG_UI_HANDLER(EndDragHandler, OnEndDrag, PointerEventData&)
// Sent to the node under the pointer when a drag ends over it.
ENG_UI_HANDLER(DropHandler, OnDrop, PointerEventData&)
ENG_UI_HANDLER(SelectHandler, OnSelect, PointerEventData&)
ENG_UI_HANDLER(DeselectHandler, OnDeselect, PointerEventData&)

#undef ENG_UI_HANDLER

enum class TextEditKey { Backspace, Delete, Left, Right, Home, End, Submit, Cancel };

// Keyboard text for the selected node (an input field).
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnEditKey(TextEditKey key) = 0;
  // True while it wants keyboard text (a focused field).
  virtual bool WantsTextInput() const = 0;
};

}  // namespace eng
