/*
 * Turns the canvases into a sorted list of drawing units and answers pointer queries against it.
 * CollectUiUnits makes one unit for each canvas that sorts on its own; Walk fills it with graphics
 * and PushClip with mask rects, each clip linked by index to the one enclosing it. RaycastUi reads
 * the finished list backwards, makes the pointer a ray with UnitRay and tests rects with
 * RayHitsRect. The units hold raw component pointers, so destroying a node leaves them dangling.
 */
#include "platform/ui/UiScene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AppFacts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"

namespace eng {
namespace {

// Overlay pointer rays start this far in front of the screen plane.
constexpr float kOverlayRayStart = -1.0e6f;

// Makes the new clip current by writing its index back through `clip`; a node without a rect
// transform leaves it alone. The screen rect is the upright box around the projected corners, so
// for a rotated mask it is larger than the mask.
void PushClip(UiCanvasUnit& u, Node* n, int& clip) {
  RectTransform* rt = FindRectTransform(n);
  if (!rt) return;
  glm::vec3 corners[4];
  rt->GetWorldCorners(corners);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (auto& c : corners) {
    glm::vec2 s;
    if (!UnitWorldToScreen(u, c, s)) continue;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  // The limits start inverted, so lo is still above hi when no corner could be projected; the clip
  // is then an empty rect.
  if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
  Rect r = Rect::FromMinMax(lo, hi);
  // The enclosing clip already carries its own parents' intersection, so one step covers the whole
  // chain.
  if (clip >= 0) r = r.Intersect(u.clips[clip].screenRect);
  u.clips.push_back(UiClip{rt, clip, r});
  clip = static_cast<int>(u.clips.size()) - 1;
}

// Adds a node's own graphics before its children's, so later entries draw on top. `clip` is passed
// by value: a mask reaches its node and subtree but not the siblings. `unitRoot` spares the
// heading canvas the check below, which would stop the walk at once.
void Walk(UiCanvasUnit& u, Node* n, int clip, bool unitRoot) {
  if (!n->IsActiveInHierarchy()) return;
  if (!unitRoot) {
    if (auto* canvas = FindCanvas(n)) {
      if (!canvas->IsEnabled()) return;                 // a disabled canvas hides its subtree
      if (canvas->SortingCanvas() == canvas) return;    // drawn as a unit of its own
    }
  }
  if (HasEnabledMask(n)) PushClip(u, n, clip);
  for (auto& c : n->Components()) {
    if (!(UiKindsOf(*c) & kUiGraphic) || !c->IsEnabled() || c->IsDestroyRequested()) continue;
    u.graphics.push_back(UiUnitGraphic{static_cast<Graphic*>(c.get()), clip});
  }
  for (auto& child : n->Children()) Walk(u, child.get(), clip, false);
}

}  // namespace

glm::vec2 UiScreenSize() {
  return {static_cast<float>(AppFacts::Instance().screenWidth), static_cast<float>(AppFacts::Instance().screenHeight)};
}

// Without a camera the world x and y are taken as pixels, although UnitRay refuses such a unit
// unless it is an overlay.
bool UnitWorldToScreen(const UiCanvasUnit& u, const glm::vec3& world, glm::vec2& out) {
  if (u.mode == RenderMode::ScreenSpaceOverlay || !u.hasCamera) {
    out = glm::vec2(world);
    return true;
  }
  return u.camera.WorldToScreen(world, UiScreenSize(), out);
}

bool UnitRay(const UiCanvasUnit& u, glm::vec2 p, glm::vec3& origin, glm::vec3& direction) {
  if (u.mode == RenderMode::ScreenSpaceOverlay) {
    origin = glm::vec3(p, kOverlayRayStart);
    direction = glm::vec3(0.0f, 0.0f, 1.0f);
    return true;
  }
  if (!u.hasCamera) return false;
  u.camera.ScreenPointToRay(p, UiScreenSize(), origin, direction);
  return true;
}

// Works in the node's plane, spanned by its local x and y axes, so rotated rects need no special
// case. `worldHit` is also written when the point misses the rect; use it only on true.
bool RayHitsRect(Node* node, const Rect& localRect, const glm::vec3& origin, const glm::vec3& direction,
                 glm::vec3& worldHit) {
  const glm::mat4& m = node->GetLocalToWorldMatrix();
  glm::vec3 planePoint(m[3]);
  glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
  float denom = glm::dot(direction, normal);
  // Zero for a ray parallel to the plane, and also for a zero x or y scale, where the matrix has
  // no inverse.
  if (std::abs(denom) < 1e-12f) return false;
  float t = glm::dot(planePoint - origin, normal) / denom;
  if (t < 0.0f) return false;
  worldHit = origin + direction * t;
  glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(worldHit, 1.0f));
  return localRect.Contains(glm::vec2(local));
}

bool ScreenPointToLocalPoint(Node* node, glm::vec2 p, glm::vec2& local) {
  Canvas* canvas = nullptr;
  for (Node* n = node; n && !canvas; n = n->GetParent())
    if (auto* c = FindCanvas(n); c && c->IsEnabled()) canvas = c;
  // With no enabled canvas above the node the unit keeps its overlay default.
  UiCanvasUnit u;
  if (canvas) {
    Canvas* root = canvas->RootCanvas();
    u.mode = canvas->EffectiveRenderMode();
    if (u.mode != RenderMode::ScreenSpaceOverlay) u.hasCamera = ResolveUiCamera(root->worldCamera.Get(), u.camera);
  }
  glm::vec3 origin, direction;
  if (!UnitRay(u, p, origin, direction)) return false;
  const glm::mat4& m = node->GetLocalToWorldMatrix();
  glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
  float denom = glm::dot(direction, normal);
  if (std::abs(denom) < 1e-12f) return false;
  float t = glm::dot(glm::vec3(m[3]) - origin, normal) / denom;
  glm::vec3 hit = origin + direction * t;
  local = glm::vec2(glm::inverse(m) * glm::vec4(hit, 1.0f));
  return true;
}

void CollectUiUnits(std::vector<UiCanvasUnit>& out) {
  out.clear();
  Canvas::UpdateAllCanvases();
  for (Canvas* c : Canvas::AllCanvases()) {
    // A nested canvas without sorting of its own gets its graphics through Walk, in the enclosing
    // unit.
    if (c->SortingCanvas() != c) continue;
    UiCanvasUnit u;
    u.canvas = c;
    u.root = c->RootCanvas();
    u.mode = c->EffectiveRenderMode();
    if (u.mode != RenderMode::ScreenSpaceOverlay) {
      u.hasCamera = ResolveUiCamera(u.root->worldCamera.Get(), u.camera);
      if (u.hasCamera) u.cameraComponent = u.root->worldCamera.Get();
    }
    u.sortingLayer = c->SortingLayer();
    u.sortingOrder = c->sortingOrder;
    u.scaleFactor = c->ScaleFactor();
    // Masks between a nested unit and its root still clip it.
    int clip = -1;
    if (u.root != c) {
      std::vector<Node*> masked;
      for (Node* n = c->GetNode()->GetParent(); n; n = n->GetParent()) {
        if (HasEnabledMask(n)) masked.push_back(n);
        if (n == u.root->GetNode()) break;
      }
      // Collected from the inside out, pushed from the outside in: masks B inside A give A index 0
      // with parent -1, B index 1 with parent 0, and Walk starts at clip 1.
      for (auto it = masked.rbegin(); it != masked.rend(); ++it) PushClip(u, *it, clip);
    }
    Walk(u, c->GetNode(), clip, true);
    out.push_back(std::move(u));
  }
  // Overlays come last whatever their sorting order: a camera unit of order 10 still draws before
  // an overlay of order 0. A unit without a camera counts as depth 0.
  std::stable_sort(out.begin(), out.end(), [](const UiCanvasUnit& a, const UiCanvasUnit& b) {
    bool ao = a.mode == RenderMode::ScreenSpaceOverlay, bo = b.mode == RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return !ao;
    if (!ao) {
      float ad = a.hasCamera ? a.camera.depth : 0.0f, bd = b.hasCamera ? b.camera.depth : 0.0f;
      if (ad != bd) return ad < bd;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.canvas->EnableOrder() < b.canvas->EnableOrder();
  });
}

void RaycastUi(const std::vector<UiCanvasUnit>& units, glm::vec2 p, std::vector<UiRaycastHit>& out) {
  out.clear();
  for (auto u = units.rbegin(); u != units.rend(); ++u) {
    glm::vec3 origin, direction;
    if (!UnitRay(*u, p, origin, direction)) continue;
    for (auto g = u->graphics.rbegin(); g != u->graphics.rend(); ++g) {
      Graphic* graphic = g->graphic;
      if (!graphic->IsRaycastTarget()) continue;
      Node* n = graphic->GetNode();
      RectTransform* rt = FindRectTransform(n);
      if (!rt) continue;
      glm::vec3 hit;
      if (!RayHitsRect(n, rt->GetRect(), origin, direction, hit)) continue;
      bool inside = true;
      // Follows the parent links outwards, clip 1 then 0 then -1, and tests the masks' real rects,
      // not their screen boxes.
      for (int c = g->clip; c >= 0 && inside; c = u->clips[c].parent) {
        glm::vec3 maskHit;
        RectTransform* mrt = u->clips[c].rect;
        inside = RayHitsRect(mrt->GetNode(), mrt->GetRect(), origin, direction, maskHit);
      }
      if (inside) out.push_back(UiRaycastHit{graphic, u->canvas, hit});
    }
  }
}

}  // namespace eng
