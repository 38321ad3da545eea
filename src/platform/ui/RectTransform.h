#pragma once
// RectTransform: the rectangle of a UI node inside its parent's rectangle.
//
// Anchors (min, max, 0..1 of the parent rect per axis), pivot (0..1 of its own
// rect), sizeDelta (size minus the anchors' span) and anchoredPosition (the
// pivot's offset from the anchor reference point) decide the rect. The rect
// transform writes the node's local position (x, y; z is left alone), so the
// node transform stays the one truth for world positions and corners: moving
// the node moves the anchored position, and rotation and scale are the node's.
//
// Setters keep what the other values mean: changing anchors, pivot or size
// keeps anchoredPosition and sizeDelta; a parent rect that changes keeps each
// child's anchoredPosition. Layout is immediate for the element and its rect
// subtree when a setter runs, and any query brings the element up to date
// with its ancestors first (reparenting, added parents), so layout runs headless
// without a frame. A node moved to a new parent keeps its local position and
// its anchored position is re-read from it.
//
// Canvases drive the rect of their own root (see Canvas). Main thread only.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/ui/Rect.h"

namespace eng {

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform final : public Component {
 public:
  // The rect transform of `node`, added when it has none.
  static RectTransform* Of(Node* node);

  glm::vec2 GetAnchorMin() const { return anchorMin_; }
  glm::vec2 GetAnchorMax() const { return anchorMax_; }
  glm::vec2 GetPivot() const { return pivot_; }
  glm::vec2 GetSizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const glm::vec2& v);
  void SetAnchorMax(const glm::vec2& v);
  void SetAnchors(const glm::vec2& min, const glm::vec2& max);
  void SetPivot(const glm::vec2& v);
  void SetSizeDelta(const glm::vec2& v);

  glm::vec2 GetAnchoredPosition();
  void SetAnchoredPosition(const glm::vec2& v);
  glm::vec3 GetAnchoredPosition3D();
  void SetAnchoredPosition3D(const glm::vec3& v);

  // Lower-left and upper-right corners relative to the anchors.
  glm::vec2 GetOffsetMin();
  glm::vec2 GetOffsetMax();
  void SetOffsetMin(const glm::vec2& v);
  void SetOffsetMax(const glm::vec2& v);

  // The rect in the node's local space (its pivot at the origin).
  Rect GetRect();
  glm::vec2 GetSize() { return GetRect().Size(); }
  // Sets the size along one axis, keeping the anchors (sizeDelta changes).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with the given size.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(glm::vec3 out[4]);
  void GetWorldCorners(glm::vec3 out[4]);

  // The rect transform of the parent node, if it has one.
  RectTransform* ParentRect() const;
  // Brings this element (and its ancestors) up to date.
  void UpdateLayout();
  // Brings every rect transform below `node` up to date, top down; `nodeRect`
  // is the node's own rect transform (null when it has none).
  static void LayoutTree(Node* node, RectTransform* nodeRect);
  // Increases whenever the local rect (size or pivot) changes.
  std::uint64_t RectVersion() const { return version_; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  friend class Canvas;
  void Relayout(bool force);
  void Apply(const Rect& parentRect, InstanceId parentId, std::uint64_t parentVersion);
  void PropagateToChildren();

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};

  // Layout state.
  Rect rect_;
  glm::vec2 anchorReference_{0.0f};
  bool laidOut_ = false;
  bool dirty_ = true;
  bool hasPendingAnchored_ = false;  // set from data before the node existed
  glm::vec2 pendingAnchored_{0.0f};
  InstanceId parentSeen_ = 0;
  std::uint64_t parentVersionSeen_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace eng
