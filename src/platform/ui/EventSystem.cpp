/*
 * Turns one pointer state per frame into hover, press, drag and release calls on UI components,
 * and passes text and edit keys to the selected node. ProcessPointer raycasts first, stores the
 * result in the shared `data_`, and then runs Hover, Press, Drag and Release in that order; the
 * handlers read that same `data_`. A target is found by walking up from the hit node to the
 * nearest node with a usable handler. Nodes are remembered between frames as handles, because
 * handlers may destroy them.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace eng {
namespace {

EventSystem* g_current = nullptr;

// Disabled components and those about to be destroyed do not count, so the search in FindHandler
// passes over them to the next ancestor.
template <typename H>
bool HasHandler(Node* n) {
  for (auto& c : n->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) return true;
  return false;
}

template <typename H>
Node* FindHandler(Node* n) {
  for (; n; n = n->GetParent())
    if (HasHandler<H>(n)) return n;
  return nullptr;
}

// Calls `f` on every handler of `n`; handlers may change the node's components.
template <typename H, typename F>
bool Execute(Node* n, F&& f) {
  if (!n) return false;
  std::vector<Handle<Component>> targets;
  for (auto& c : n->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) targets.emplace_back(c.get());
  // Each target is resolved and tested again, because an earlier handler in this loop may have
  // destroyed or disabled it.
  for (auto& h : targets)
    if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) f(*dynamic_cast<H*>(c));
  // Tells whether there were handlers at the start, even if some were gone before their turn.
  return !targets.empty();
}

template <typename H, typename F>
Node* ExecuteHierarchy(Node* n, F&& f) {
  Node* target = FindHandler<H>(n);
  if (target) Execute<H>(target, f);
  return target;
}

}  // namespace

EventSystem::EventSystem() {
  if (g_current) {
    LogError("a second EventSystem was created; only the first one delivers events");
    return;
  }
  g_current = this;
}

EventSystem::~EventSystem() {
  // An idle second instance must not clear the pointer to the one that delivers events.
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() { return g_current; }

bool EventSystem::Active() const { return g_current == this; }

void EventSystem::EarlyUpdate() { ProcessInput(); }

void EventSystem::LateUpdate() {
  if (Active()) Canvas::UpdateAllCanvases();
}

void EventSystem::ProcessInput() {
  if (!Active()) return;
  Input& in = Input::Instance();
  PointerFrame f;
  f.position = in.PointerPosition();
  f.delta = in.PointerDelta();
  f.down = in.GetPointerDown();
  f.held = in.GetPointer();
  f.up = in.GetPointerUp();
  ProcessPointer(f);
  // Text comes after the pointer, so a press that selects a field lets it receive what was typed
  // in the same frame.
  if (!in.InputString().empty()) ProcessText(in.InputString());
  const std::pair<Key, TextEditKey> keys[] = {
      {Key::Backspace, TextEditKey::Backspace}, {Key::Delete, TextEditKey::Delete}, {Key::Left, TextEditKey::Left},
      {Key::Right, TextEditKey::Right},         {Key::Home, TextEditKey::Home},     {Key::End, TextEditKey::End},
      {Key::Return, TextEditKey::Submit},       {Key::Escape, TextEditKey::Cancel},
  };
  for (auto& [key, edit] : keys)
    if (in.GetKeyDown(key)) ProcessEditKey(edit);
}

void EventSystem::ProcessPointer(const PointerFrame& frame) {
  if (!Active()) return;
  CollectUiUnits(units_);
  RaycastUi(units_, frame.position, hits_);
  // Hits come topmost first, and the front one alone takes part in the events; whatever lies below
  // it is blocked.
  Handle<Node> hit = hits_.empty() ? nullptr : hits_.front().graphic->GetNode();
  overUi_ = !hits_.empty();
  data_.position = frame.position;
  data_.delta = frame.delta;
  data_.pointerCurrentRaycast = hit;
  data_.currentGraphic = hits_.empty() ? nullptr : hits_.front().graphic;
  if (!hits_.empty()) data_.worldPosition = hits_.front().worldPosition;

  Hover(hit.Get());
  // The steps are not exclusive: a press and release within one frame runs Press, Drag and Release
  // in turn.
  if (frame.down) {
    if (pressed_) Release(hit.Get());  // the release of the previous press was missed
    Press(hit.Get());
  }
  if (pressed_) Drag();
  if (frame.up && pressed_) {
    // A drag that moved by (6, 0) and was then let go without movement ends with (6, 0), so a
    // handler can still read a speed from it.
    if (frame.delta == glm::vec2(0.0f)) data_.delta = previousDelta_;
    Release(hit.Get());
  }
  previousDelta_ = frame.delta;
}

void EventSystem::Press(Node* hit) {
  pressed_ = true;
  data_.eligibleForClick = true;
  data_.dragging = false;
  data_.used = false;
  data_.pressPosition = data_.position;
  data_.pointerPressRaycast = hit;
  data_.rawPointerPress = hit;

  Node* selectable = FindHandler<SelectHandler>(hit);
  // A press on something without a select handler, or on nothing, gives null here and so clears
  // the selection.
  if (selectable != selected_.Get()) SetSelected(selectable);

  Node* press = ExecuteHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
  // The press needs an owner for Release to compare with. A child that handles only pointer down
  // takes the press itself, and a click handler on its parent then gets no click.
  if (!press) press = FindHandler<PointerClickHandler>(hit);
  double now = Time::Instance().UnscaledTime();
  // The time runs from press to press, and lastClicked_ is set only by a completed click. With a
  // limit of 0.3, clicks pressed at 1.0 and 1.2 count 1 and 2, and one at 1.6 starts again at 1.
  if (press && press == lastClicked_.Get() && now - data_.clickTime < multiClickTime)
    ++data_.clickCount;
  else
    data_.clickCount = 1;
  data_.clickTime = now;
  data_.pointerPress = press;

  Node* drag = FindHandler<DragHandler>(hit);
  data_.pointerDrag = drag;
  if (drag)
    Execute<InitializePotentialDragHandler>(drag,
                                            [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Drag() {
  Node* drag = data_.pointerDrag.Get();
  if (!drag) return;
  bool moving = data_.delta != glm::vec2(0.0f);
  // The straight distance from the press counts, not the path travelled: an offset of (6, 8) has
  // length 10 and reaches a threshold of 10. The same frame then goes on to deliver the first
  // OnDrag.
  if (!data_.dragging && moving && glm::length(data_.position - data_.pressPosition) >= dragThreshold) {
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
    data_.dragging = true;
  }
  if (!data_.dragging || !moving) return;
  // Dragging a list by a button inside it releases the button and cancels its click. A node that
  // owns both press and drag stays eligible for a click.
  if (data_.pointerPress.Get() != data_.pointerDrag.Get()) {
    Execute<PointerUpHandler>(data_.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
  }
  // Resolved again because the begin-drag and pointer-up handlers above may have destroyed the
  // node.
  if (Node* d = data_.pointerDrag.Get()) Execute<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Node* hit) {
  pressed_ = false;
  Node* press = data_.pointerPress.Get();
  Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
  Node* clickHandler = FindHandler<PointerClickHandler>(hit);
  // The click goes out only if the release is over the node that owns the press; a drop is
  // considered only when there is no click.
  if (press && press == clickHandler && data_.eligibleForClick) {
    lastClicked_ = press;
    Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
  } else if (data_.pointerDrag && data_.dragging) {
    ExecuteHierarchy<DropHandler>(hit, [&](DropHandler& h) { h.OnDrop(data_); });
  }
  // Runs after the drop, and the fields are cleared after both, so the two kinds of handler still
  // see what was being dragged.
  if (Node* drag = data_.pointerDrag.Get(); drag && data_.dragging)
    Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(data_); });
  data_.eligibleForClick = false;
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
  data_.dragging = false;
  data_.pointerDrag = nullptr;
}

void EventSystem::Hover(Node* hit) {
  if (hit == data_.pointerEnter.Get() && !hovered_.empty() && hovered_.front().Get() == hit) return;
  if (!hit && hovered_.empty()) {
    data_.pointerEnter = nullptr;
    return;
  }
  std::vector<Handle<Node>> chain;  // leaf first
  for (Node* t = hit; t; t = t->GetParent()) chain.emplace_back(t);
  auto contains = [](const std::vector<Handle<Node>>& list, Node* n) {
    for (auto& h : list)
      if (h.Get() == n) return true;
    return false;
  };
  // The new chain is stored before handlers run, and the two chains are then compared. Moving from
  // B to its sibling C under A makes B exit and C enter, while A gets neither.
  std::vector<Handle<Node>> old = std::move(hovered_);
  hovered_ = chain;
  data_.pointerEnter = hit;
  // Nodes destroyed while hovered drop out silently.
  for (auto& h : old)
    if (Node* n = h.Get(); n && !contains(chain, n))
      Execute<PointerExitHandler>(n, [&](PointerExitHandler& e) { e.OnPointerExit(data_); });
  for (auto& h : chain)
    if (Node* n = h.Get(); n && !contains(old, n))
      Execute<PointerEnterHandler>(n, [&](PointerEnterHandler& e) { e.OnPointerEnter(data_); });
}

void EventSystem::SetSelected(Node* node) {
  if (node == selected_.Get()) return;
  Handle<Node> old = selected_;
  // Stored before the handlers run, so one that calls SetSelected for the same node returns at
  // once.
  selected_ = node;
  if (Node* o = old.Get()) Execute<DeselectHandler>(o, [&](DeselectHandler& h) { h.OnDeselect(data_); });
  // OnDeselect may have selected something else; the node passed in is then no longer current and
  // gets no OnSelect.
  if (node && selected_.Get() == node) Execute<SelectHandler>(node, [&](SelectHandler& h) { h.OnSelect(data_); });
}

bool EventSystem::IsEditingText() const {
  Node* n = selected_.Get();
  if (!n) return false;
  for (auto& c : n->Components())
    if (auto* t = dynamic_cast<TextInputHandler*>(c.get()); t && c->IsActiveAndEnabled() && t->WantsTextInput())
      return true;
  return false;
}

void EventSystem::ProcessText(std::string_view utf8) {
  if (!Active()) return;
  // With nothing selected, Execute gets null and the text is dropped.
  Execute<TextInputHandler>(selected_.Get(), [&](TextInputHandler& h) {
    if (h.WantsTextInput()) h.OnTextInput(utf8);
  });
}

void EventSystem::ProcessEditKey(TextEditKey key) {
  if (!Active()) return;
  Execute<TextInputHandler>(selected_.Get(), [&](TextInputHandler& h) {
    if (h.WantsTextInput()) h.OnEditKey(key);
  });
}

bool EventSystem::IsPointerOverUI(glm::vec2 p) { return !RaycastAll(p).empty(); }

// Uses its own buffers, so a query made from inside a handler leaves the current frame's hits
// untouched.
std::vector<UiRaycastHit> EventSystem::RaycastAll(glm::vec2 p) {
  std::vector<UiCanvasUnit> units;
  CollectUiUnits(units);
  std::vector<UiRaycastHit> hits;
  RaycastUi(units, p, hits);
  return hits;
}

}  // namespace eng
