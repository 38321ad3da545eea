/*
 * Keeps each element's rect and local position in step with its anchors, pivot, size delta and
 * parent rect. Layout is lazy: Relayout brings the ancestors up to date first and calls Apply only
 * if something changed. Each rect carries a version that rises when the rect changes, and a child
 * remembers which parent and version it was laid out against. Apply pushes a changed rect down to
 * the children, while LayoutTree brings a whole subtree up to date in one walk. The anchored
 * position is not stored; it is the node's local position less anchorReference_.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/UiKinds.h"

namespace eng {

// Adds the component when the node has none, so only a null node yields null.
RectTransform* RectTransform::Of(Node* node) {
  if (!node) return nullptr;
  if (auto* rt = FindRectTransform(node)) return rt;
  return node->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  Node* n = GetNode();
  Node* p = n ? n->GetParent() : nullptr;
  return p ? FindRectTransform(p) : nullptr;
}

void RectTransform::Awake() { Relayout(false); }

void RectTransform::Relayout(bool force) {
  Node* n = GetNode();
  if (!n) return;
  RectTransform* prt = ParentRect();
  Rect parentRect;
  std::uint64_t parentVersion = 0;
  InstanceId parentId = n->GetParent() ? n->GetParent()->GetInstanceId() : 0;
  if (prt) {
    // The parent settles first, recursively up the chain. Its own Apply may already lay this
    // element out through PropagateToChildren, and then the check below returns.
    prt->Relayout(false);
    parentRect = prt->rect_;
    parentVersion = prt->version_;
  }
  // The parent's id is compared as well as its version, since two parents can have equal version
  // numbers.
  if (!force && laidOut_ && !dirty_ && parentId == parentSeen_ && parentVersion == parentVersionSeen_) return;
  Apply(parentRect, parentId, parentVersion);
}

void RectTransform::Apply(const Rect& parentRect, InstanceId parentId, std::uint64_t parentVersion) {
  Node* n = GetNode();
  RectLayout l = ComputeRectLayout(parentRect, anchorMin_, anchorMax_, pivot_, sizeDelta_);
  glm::vec3 local = n->GetLocalPosition();
  // The local position has three sources: a pending anchored position wins; under the same parent
  // it moves with the anchor reference; on a first layout or after a change of parent it stays,
  // and the anchored position follows from it.
  glm::vec2 xy(local);
  if (hasPendingAnchored_)
    xy = l.anchorReference + pendingAnchored_;
  else if (laidOut_ && parentId == parentSeen_)
    xy += l.anchorReference - anchorReference_;  // keeps the anchored position
  hasPendingAnchored_ = false;
  anchorReference_ = l.anchorReference;
  parentSeen_ = parentId;
  parentVersionSeen_ = parentVersion;
  laidOut_ = true;
  dirty_ = false;
  if (xy != glm::vec2(local)) n->SetLocalPosition(glm::vec3(xy, local.z));
  // rect_ is relative to the pivot, so a mere move leaves it equal and the children need no new
  // layout.
  if (!(l.localRect == rect_)) {
    rect_ = l.localRect;
    // Raised before the children are visited, as they record this version as seen.
    ++version_;
    PropagateToChildren();
  }
}

void RectTransform::PropagateToChildren() {
  Node* n = GetNode();
  InstanceId id = n->GetInstanceId();
  for (auto& child : n->Children()) {
    auto* crt = FindRectTransform(child.get());
    if (!crt) continue;
    // Skips children that already match this version; the others pass the change on only if their
    // own rect changes.
    if (crt->laidOut_ && !crt->dirty_ && crt->parentSeen_ == id && crt->parentVersionSeen_ == version_) continue;
    crt->Apply(rect_, id, version_);
  }
}

// Expects nodeRect to be laid out already, as its rect is used as it stands. Children of a node
// without a RectTransform are laid out against an empty rect, as in Relayout.
void RectTransform::LayoutTree(Node* node, RectTransform* nodeRect) {
  Rect parentRect = nodeRect ? nodeRect->rect_ : Rect{};
  std::uint64_t version = nodeRect ? nodeRect->version_ : 0;
  InstanceId id = node->GetInstanceId();
  for (auto& child : node->Children()) {
    auto* crt = FindRectTransform(child.get());
    if (crt && (!crt->laidOut_ || crt->dirty_ || crt->parentSeen_ != id || crt->parentVersionSeen_ != version))
      crt->Apply(parentRect, id, version);
    // Goes down even when the child was up to date, because something deeper may still be dirty.
    LayoutTree(child.get(), crt);
  }
}

void RectTransform::UpdateLayout() { Relayout(false); }

void RectTransform::SetAnchorMin(const glm::vec2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const glm::vec2& v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  // Settles the layout under the old values first, so that anchorReference_ is current and the
  // second pass can move the node by the difference. Without it, an element not yet laid out would
  // keep its local position and lose its anchored one. SetPivot and SetSizeDelta do the same.
  Relayout(false);
  anchorMin_ = min;
  anchorMax_ = max;
  dirty_ = true;
  Relayout(false);
}

void RectTransform::SetPivot(const glm::vec2& v) {
  if (v == pivot_) return;
  Relayout(false);
  pivot_ = v;
  dirty_ = true;
  Relayout(false);
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
  if (v == sizeDelta_) return;
  Relayout(false);
  sizeDelta_ = v;
  dirty_ = true;
  Relayout(false);
}

glm::vec2 RectTransform::GetAnchoredPosition() {
  Node* n = GetNode();
  // A prototype's pending position is returned without a layout, which would use it up.
  if (!n || (hasPendingAnchored_ && n->IsPrototype())) return pendingAnchored_;
  Relayout(false);
  return glm::vec2(n->GetLocalPosition()) - anchorReference_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
  Node* n = GetNode();
  if (!n) {
    pendingAnchored_ = v;
    hasPendingAnchored_ = true;
    return;
  }
  Relayout(false);
  glm::vec3 local = n->GetLocalPosition();
  glm::vec2 xy = anchorReference_ + v;
  if (xy != glm::vec2(local)) n->SetLocalPosition(glm::vec3(xy, local.z));
}

glm::vec3 RectTransform::GetAnchoredPosition3D() {
  glm::vec2 a = GetAnchoredPosition();
  return {a, GetNode() ? GetNode()->GetLocalPosition().z : 0.0f};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
  SetAnchoredPosition(glm::vec2(v));
  if (Node* n = GetNode()) {
    glm::vec3 local = n->GetLocalPosition();
    if (local.z != v.z) n->SetLocalPosition({local.x, local.y, v.z});
  }
}

glm::vec2 RectTransform::GetOffsetMin() { return GetAnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::GetOffsetMax() { return GetAnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(const glm::vec2& v) {
  glm::vec2 offset = v - GetOffsetMin();
  glm::vec2 anchored = GetAnchoredPosition();
  SetSizeDelta(sizeDelta_ - offset);
  // The opposite corner must stay put. With pivot 0.5, moving the minimum by 10 shrinks the size
  // by 10 and shifts the pivot by 5, which leaves the maximum where it was.
  SetAnchoredPosition(anchored + offset * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  glm::vec2 offset = v - GetOffsetMax();
  glm::vec2 anchored = GetAnchoredPosition();
  SetSizeDelta(sizeDelta_ + offset);
  SetAnchoredPosition(anchored + offset * pivot_);
}

Rect RectTransform::GetRect() {
  Relayout(false);
  return rect_;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = axis == RectAxis::Horizontal ? 0 : 1;
  RectTransform* prt = ParentRect();
  glm::vec2 parentSize = prt ? prt->GetSize() : glm::vec2(0.0f);
  glm::vec2 delta = sizeDelta_;
  // The anchor span already supplies part of the size: in a parent 200 wide with anchors 0.25 to
  // 0.75, a size of 150 needs a delta of 50.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.0f : 0.0f;
  glm::vec2 min = anchorMin_, max = anchorMax_;
  min[i] = max[i] = anchor;
  SetAnchors(min, max);
  glm::vec2 delta = sizeDelta_;
  delta[i] = size;
  SetSizeDelta(delta);
  glm::vec2 anchored = GetAnchoredPosition();
  // From the right edge with inset 10, size 100 and pivot 0.5 this gives -60, so the element's
  // right side ends at -10.
  anchored[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  SetAnchoredPosition(anchored);
}

// Order: bottom left, top left, top right, bottom right.
void RectTransform::GetLocalCorners(glm::vec3 out[4]) {
  Rect r = GetRect();
  out[0] = {r.x, r.y, 0.0f};
  out[1] = {r.x, r.YMax(), 0.0f};
  out[2] = {r.XMax(), r.YMax(), 0.0f};
  out[3] = {r.XMax(), r.y, 0.0f};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) {
  GetLocalCorners(out);
  Node* n = GetNode();
  if (!n) return;
  const glm::mat4& m = n->GetLocalToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(out[i], 1.0f));
}

void RectTransform::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  if (v.IsReading()) {
    // Read into copies, because the setters below compare with the current members and lay out
    // around each change.
    glm::vec2 min = anchorMin_, max = anchorMax_, pivot = pivot_, size = sizeDelta_;
    v.Field("anchorMin", min);
    v.Field("anchorMax", max);
    v.Field("pivot", pivot);
    v.Field("sizeDelta", size);
    bool had = hasPendingAnchored_;
    glm::vec2 anchored = GetNode() ? GetAnchoredPosition() : pendingAnchored_;
    glm::vec2 before = anchored;
    v.Field("anchoredPosition", anchored);
    if (GetNode()) {
      SetAnchors(min, max);
      SetPivot(pivot);
      SetSizeDelta(size);
      // Set last, when the anchor reference is final; an unchanged position has already been kept
      // by the setters.
      if (anchored != before) SetAnchoredPosition(anchored);
    } else {
      anchorMin_ = min;
      anchorMax_ = max;
      pivot_ = pivot;
      sizeDelta_ = size;
      dirty_ = true;
      // Without a node the position waits for the first layout. If none was given, nothing is
      // pending and the node's own local position stands.
      if (had || anchored != before) {
        pendingAnchored_ = anchored;
        hasPendingAnchored_ = true;
      }
    }
    return;
  }
  glm::vec2 anchored = GetAnchoredPosition();
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("sizeDelta", sizeDelta_);
  v.Field("anchoredPosition", anchored);
}

}  // namespace eng
