/*
 * Holds a current index into a list of options, mirrors it into a caption, and builds the open
 * list on demand from a template subtree. Show copies the template, uses the copy's own item for
 * option 0 and further copies of that item for the rest, and wires their toggles to set the value
 * and then call Hide. The list and its blocker are reached through handles, and whether the list
 * handle resolves is what decides if the dropdown counts as open. Changes to the value go through
 * Set, which clamps it, updates the caption and then notifies.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"

namespace eng {
namespace {

// "a/b/c" from `ancestor` down to `node`; empty when node is the ancestor, nullopt when unrelated.
std::optional<std::string> RelativePath(const Node* ancestor, const Node* node) {
  // The chain is gathered from the node upwards and then read backwards, so for node c under b
  // under the ancestor a it holds {c, b} and gives "b/c". The ancestor itself is left out, as the
  // path is later looked up from it.
  std::vector<const Node*> chain;
  for (const Node* n = node; n; n = n->GetParent()) {
    if (n == ancestor) {
      std::string path;
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->GetName();
      return path;
    }
    chain.push_back(n);
  }
  return std::nullopt;
}

// Finds in a copy the node that RelativePath located in the original. No path gives null, and an
// empty path means the starting node itself, so Find is not asked for an empty name.
Node* FollowPath(Node* from, const std::optional<std::string>& path) {
  if (!path) return nullptr;
  return path->empty() ? from : from->Find(*path);
}

}  // namespace

void Dropdown::Set(int v, bool notify) {
  int count = static_cast<int>(options.size());
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; hence the separate case. With 3 options, 7 becomes 2 and -1 becomes 0.
  int clamped = count == 0 ? 0 : std::clamp(v, 0, count - 1);
  // An unchanged index still refreshes the caption, because the text behind that index may have
  // been edited, but listeners are not told.
  if (clamped == value_) {
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back(OptionData{t, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& data) {
  options.insert(options.end(), data.begin(), data.end());
  RefreshShownValue();
}

// The index returns to 0 without running onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The range is tested here because `options` is public and the index may have been read from
  // data unclamped; an index out of range shows an empty caption.
  const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (Text* t = captionText.Get()) t->SetText(o ? o->text : std::string());
  if (Image* i = captionImage.Get()) {
    i->SetSprite(o ? o->image : std::string());
    i->SetEnabled(o && !o->image.empty());
  }
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The open list hangs under the root canvas, not under this node, so it would stay on screen if
  // it were not closed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsActiveAndInteractable()) Show();
}

std::vector<Node*> Dropdown::ShownItems() const {
  std::vector<Node*> out;
  for (auto& h : items_)
    if (Node* n = h.Get()) out.push_back(n);
  return out;
}

void Dropdown::Show() {
  if (IsExpanded() || !IsActiveAndInteractable()) return;
  RectTransform* tpl = templateRect.Get();
  World* world = GetNode()->GetWorld();
  if (!tpl || !world) {
    LogError("dropdown '" + GetNode()->GetPath() + "' has no list template");
    return;
  }
  Node* tplNode = tpl->GetNode();
  std::vector<Toggle*> toggles;
  tplNode->GetComponentsInChildren(toggles, true);
  if (toggles.empty()) {
    LogError("dropdown '" + GetNode()->GetPath() + "': its template has no item (a node with a Toggle)");
    return;
  }
  Node* tplItem = toggles.front()->GetNode();
  // itemText and itemImage point into the template, not into the copy that is shown. Their places
  // are therefore recorded as paths, and those below the item work for any copy of it.
  auto itemPath = RelativePath(tplNode, tplItem);
  auto textPath = itemText ? RelativePath(tplItem, itemText->GetNode()) : std::nullopt;
  auto imagePath = itemImage ? RelativePath(tplItem, itemImage->GetNode()) : std::nullopt;

  Canvas* canvas = nullptr;
  // The walk does not stop at the first match, so the topmost enabled canvas above the dropdown
  // decides where the list goes.
  for (Node* n = GetNode(); n; n = n->GetParent())
    if (auto* c = n->GetComponent<Canvas>(); c && c->IsEnabled()) canvas = c->RootCanvas();
  Node* root = canvas ? canvas->GetNode() : tplNode->GetParent();

  // The blocker covers the canvas behind the list and closes it.
  Node* blocker = world->CreateNode("Blocker", root);
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->SetAnchors({0, 0}, {1, 1});
  brt->SetSizeDelta({0, 0});
  brt->SetAnchoredPosition({0, 0});
  // The colour is invisible, but the image gives the button something for the pointer raycast to
  // hit.
  blocker->AddComponent<Image>()->SetColor(Color::Clear());
  // A handle instead of `this`, since the blocker and the items are separate nodes and a listener
  // may run after the dropdown is gone.
  Handle<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->Hide();
  });
  blocker_ = blocker;

  Node* list = world->Instantiate(*tplNode, tplNode->GetParent());
  if (!list) return;
  list->SetName("Dropdown List");
  // Active before it moves: a copy of a template loaded inactive lays out (and
  // takes its anchored position from data) when it wakes, which must happen
  // under the dropdown, not under the canvas.
  list->SetActive(true);
  list->SetParent(root, true);
  // Last among its siblings, so it is drawn and hit before the blocker and the rest of the canvas.
  list->SetAsLastSibling();
  list_ = list;

  Node* item = FollowPath(list, itemPath);
  if (!item) return;
  RectTransform* irt = RectTransform::Of(item);
  float itemHeight = irt->GetRect().height;
  glm::vec2 first = irt->GetAnchoredPosition();
  RectTransform* content = irt->ParentRect();
  // What the content has beyond one item, such as padding. A content of 40 with an item of 30
  // leaves 10, so four options later need 4 * 30 + 10 = 130.
  float extra = content ? content->GetRect().height - itemHeight : 0.0f;

  items_.clear();
  for (std::size_t i = 0; i < options.size(); ++i) {
    Node* n = i == 0 ? item : world->Instantiate(*item, item->GetParent());
    n->SetName("Item " + std::to_string(i) + ": " + options[i].text);
    RectTransform::Of(n)->SetAnchoredPosition(first - glm::vec2(0.0f, itemHeight * static_cast<float>(i)));
    if (Node* tn = FollowPath(n, textPath))
      if (auto* t = tn->GetComponent<Text>()) t->SetText(options[i].text);
    if (Node* im = FollowPath(n, imagePath))
      if (auto* img = im->GetComponent<Image>()) {
        img->SetSprite(options[i].image);
        img->SetEnabled(!options[i].image.empty());
      }
    if (auto* toggle = n->GetComponent<Toggle>()) {
      // Set silently and before the listener is added, since a notification here would choose an
      // option while the list is still being built.
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      int index = static_cast<int>(i);
      // The new state is ignored: clicking the current item turns its toggle off, yet that also
      // counts as choosing it and closes the list.
      toggle->onValueChanged.AddListener([self, index](bool) {
        if (!self) return;
        self->SetValue(index);
        self->Hide();
      });
    }
    items_.emplace_back(n);
  }
  // The copy's own item stands for no option here, so it is hidden instead of showing the
  // template's text.
  if (options.empty()) item->SetActive(false);
  if (content) {
    glm::vec2 delta = content->GetSizeDelta();
    float height = std::max<float>(1.0f, static_cast<float>(options.size())) * itemHeight + extra;
    // The difference is added, not the height itself, because with stretched anchors the size
    // delta is not the height. Going from 40 to 130 adds 90 in either case.
    delta.y += height - content->GetRect().height;
    content->SetSizeDelta(delta);
  }
}

void Dropdown::Hide() {
  World* world = GetNode() ? GetNode()->GetWorld() : nullptr;
  if (world) {
    if (Node* l = list_.Get()) world->Destroy(l);
    if (Node* b = blocker_.Get()) world->Destroy(b);
  }
  // Reset at once, so IsExpanded is false as soon as Hide returns and a second call finds nothing
  // to destroy.
  list_.Reset();
  blocker_.Reset();
  items_.clear();
}

void Dropdown::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Ref("captionText", captionText);
  v.Ref("captionImage", captionImage);
  v.Ref("template", templateRect);
  v.Ref("itemText", itemText);
  v.Ref("itemImage", itemImage);
  std::vector<std::string> texts, images;
  for (auto& o : options) {
    texts.push_back(o.text);
    images.push_back(o.image);
  }
  v.Field("options", texts);
  v.Field("optionImages", images);
  if (v.IsReading()) {
    options.clear();
    // Texts and images are stored as parallel lists and the texts set the count: missing images
    // become empty and surplus ones are dropped.
    for (std::size_t i = 0; i < texts.size(); ++i) options.push_back({texts[i], i < images.size() ? images[i] : ""});
  }
  v.Field("value", value_);
}

}  // namespace eng
