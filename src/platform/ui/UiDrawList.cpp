/*
 * Works in two separate stages. BuildUiDrawList flattens the collected canvas units into
 * self-contained items, leaving out graphics that would draw nothing, and BuildImageMesh later
 * turns one image item into triangles from the item's fields alone. The image type picks the mesh
 * path, and a path that lacks what it needs, such as a sprite or a border, falls back to one
 * stretched quad. Meshes stay in local space, so localToWorld still has to be applied to them.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiScene.h"

namespace eng {
namespace {

void Corners(const glm::mat4& m, const Rect& r, glm::vec3 out[4]) {
  const glm::vec2 p[4] = {{r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(p[i], 0.0f, 1.0f));
}

// True when an enabled Mask on the same node asks for its own graphic not to be shown. The
// kUiStencilMask bit is set for Mask alone, which is what makes the static_cast valid.
bool HiddenMaskGraphic(const Graphic& g) {
  for (auto& c : g.GetNode()->Components())
    if (UiKindsOf(*c) & kUiStencilMask) {
      auto* mask = static_cast<const Mask*>(c.get());
      return mask->IsEnabled() && !mask->showMaskGraphic;
    }
  return false;
}

// Empty or inverted quads add nothing, so callers can pass zero-width slices without checking.
// Both triangles run clockwise with y up.
void AddQuad(UiMesh& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1) {
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}});
  m.vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}});
  m.vertices.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}});
  m.vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

glm::vec2 UvAt(const Rect& r, glm::vec2 p) {
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f};
}

// Where a ray from `c` (inside or on the rect) along `angle` leaves the rect.
glm::vec2 RayExit(const Rect& r, glm::vec2 c, float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = std::numeric_limits<float>::infinity();
  // Each test gives the distance to the side the ray heads for, and the nearest one wins. Nearly
  // parallel directions are skipped to avoid dividing by almost zero. From the centre of a 100 x
  // 50 rect at angle 0, only the right side counts and t is 50.
  if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (!std::isfinite(t)) t = 0.0f;
  return c + d * std::max(t, 0.0f);
}

// Builds a triangle fan: the centre, then the points where the swept angle meets the rect's
// outline, ordered by their angle from the start. Angles are in degrees, counterclockwise from the
// x axis.
void RadialFill(const UiDrawItem& it, const Rect& r, UiMesh& m) {
  float total, startCw;
  glm::vec2 center;
  int o = std::clamp(it.fillOrigin, 0, 3);
  switch (it.fillMethod) {
    case FillMethod::Radial90: {
      const glm::vec2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
      center = corners[o];
      total = 90.0f;
      // The corner's clockwise starting edge: origin 0, bottom left, starts at 90 (up) and sweeps
      // to 0 (right); origin 1, top left, starts at 0 and sweeps down to -90.
      startCw = 90.0f - 90.0f * static_cast<float>(o);
      break;
    }
    case FillMethod::Radial180: {
      const glm::vec2 edges[4] = {{r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.YMax()},
                                  {r.XMax(), r.Center().y}};
      center = edges[o];
      total = 180.0f;
      startCw = 180.0f - 90.0f * static_cast<float>(o);
      break;
    }
    default:
      center = r.Center();
      total = 360.0f;
      startCw = -90.0f + 90.0f * static_cast<float>(o);
      break;
  }
  float dir = it.fillClockwise ? -1.0f : 1.0f;
  // A counterclockwise quarter or half fill starts from the opposite edge of its range, so origin
  // 0 of Radial90 goes from 0 up to 90. A full circle starts at the same angle in both directions.
  float start = it.fillClockwise || total == 360.0f ? startCw : startCw - total;
  float sweep = total * it.fillAmount;
  if (sweep <= 0.0f) return;
  struct Point {
    float rel;
    glm::vec2 p;
  };
  std::vector<Point> pts;
  pts.push_back({0.0f, RayExit(r, center, glm::radians(start))});
  for (glm::vec2 c : {r.Min(), glm::vec2(r.x, r.YMax()), r.Max(), glm::vec2(r.XMax(), r.y)}) {
    // For Radial90 the centre is itself a corner, and no direction leads to it.
    if (glm::length(c - center) < 1e-5f) continue;
    float a = glm::degrees(std::atan2(c.y - center.y, c.x - center.x));
    // Degrees from the start in the fill direction; adding 720 keeps fmod's argument positive.
    // Clockwise from 90, a corner at 45 gives 45 + 720 = 765, so 45.
    float rel = std::fmod((a - start) * dir + 720.0f, 360.0f);
    // Corners at either end of the sweep are left out, since the RayExit points already stand
    // there and would make empty triangles.
    if (rel > 1e-3f && rel < sweep - 1e-3f) pts.push_back({rel, c});
  }
  pts.push_back({sweep, RayExit(r, center, glm::radians(start + dir * sweep))});
  // Only the corners are sorted; the start and end points keep their places.
  std::sort(pts.begin() + 1, pts.end() - 1, [](const Point& a, const Point& b) { return a.rel < b.rel; });
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({center, UvAt(r, center)});
  for (auto& p : pts) m.vertices.push_back({p.p, UvAt(r, p.p)});
  for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(pts.size()) + 1; ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + i);
    m.indices.push_back(base + i + 1);
  }
}

}  // namespace

std::size_t UiDrawList::ItemCount() const {
  std::size_t n = 0;
  for (auto& c : canvases) n += c.items.size();
  return n;
}

Color RunColor(const UiDrawItem& item, const GlyphRun& run) {
  if (!run.hasColor) return item.color;
  return {run.color.r * item.tint.r, run.color.g * item.tint.g, run.color.b * item.tint.b,
          run.color.a * item.color.a};
}

void BuildUiDrawList(UiDrawList& out) {
  out.canvases.clear();
  std::vector<UiCanvasUnit> units;
  CollectUiUnits(units);
  for (auto& u : units) {
    UiCanvasDraw cd;
    cd.canvas = u.canvas;
    cd.mode = u.mode;
    cd.camera = u.cameraComponent;
    cd.sortingLayer = u.sortingLayer;
    cd.sortingOrder = u.sortingOrder;
    cd.pixelsPerUnit = u.scaleFactor;
    cd.items.reserve(u.graphics.size());
    for (const UiUnitGraphic& ug : u.graphics) {
      Graphic* g = ug.graphic;
      UiDrawItem item;
      item.color = g->DrawColor();
      // Skipped before the matrix and layout are fetched, so invisible graphics cost little.
      if (item.color.a <= 0.0f || HiddenMaskGraphic(*g)) continue;
      if (ug.clip >= 0) {
        item.clipped = true;
        item.clipRect = u.clips[ug.clip].screenRect;
        if (item.clipRect.width <= 0.0f || item.clipRect.height <= 0.0f) continue;
      }
      item.graphic = g;
      item.id = g->GetInstanceId();
      item.tint = g->GetTint();
      Node* n = g->GetNode();
      item.localToWorld = n->GetLocalToWorldMatrix();
      std::uint32_t kinds = UiKindsOf(*g);
      if (kinds & kUiImage) {
        auto* image = static_cast<Image*>(g);
        item.kind = UiDrawItem::Kind::Image;
        item.localRect = image->GetDrawingRect();
        item.sprite = image->GetSprite();
        item.imageType = image->type;
        item.fillMethod = image->fillMethod;
        item.fillAmount = image->GetFillAmount();
        item.fillOrigin = image->fillOrigin;
        item.fillClockwise = image->fillClockwise;
        item.fillCenter = image->fillCenter;
        if (image->HasSprite()) {
          SpriteInfo info = image->GetSpriteInfo();
          item.spriteSize = info.size;
          item.spriteBorder = info.border;
          // The floor keeps a zero multiplier from making this zero, as BuildImageMesh divides by
          // it.
          item.pixelsPerUnit = image->PixelsPerUnit() * std::max(image->pixelsPerUnitMultiplier, 1e-4f);
        }
        if (item.imageType == ImageType::Filled && item.fillAmount <= 0.0f) continue;
      } else if (kinds & kUiText) {
        auto* text = static_cast<Text*>(g);
        item.kind = UiDrawItem::Kind::Text;
        item.localRect = text->GetRectTransform()->GetRect();
        item.text = text->GetLayout();
        // Texts without glyphs are dropped here, and so are graphics that are neither image nor
        // text below.
        if (item.text->runs.empty()) continue;
      } else {
        continue;
      }
      Corners(item.localToWorld, item.localRect, item.worldCorners);
      cd.items.push_back(std::move(item));
    }
    out.canvases.push_back(std::move(cd));
  }
}

float UiMesh::Area() const {
  float a = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    glm::vec2 p0 = vertices[indices[i]].position, p1 = vertices[indices[i + 1]].position,
              p2 = vertices[indices[i + 2]].position;
    // Half the absolute cross product, so winding doesn't matter; overlapping triangles count
    // twice.
    a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
  }
  return a;
}

void BuildImageMesh(const UiDrawItem& it, UiMesh& m) {
  m.vertices.clear();
  m.indices.clear();
  const Rect& r = it.localRect;
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  bool hasSprite = !it.sprite.empty() && it.spriteSize.x > 0.0f && it.spriteSize.y > 0.0f;
  switch (it.imageType) {
    case ImageType::Sliced: {
      // A break in this switch leads to the plain quad at the end; a return means the mesh is
      // complete.
      if (!hasSprite || it.spriteBorder == glm::vec4(0.0f)) break;
      // Border widths in local units, shrunk together when the rect is too small.
      glm::vec4 b = it.spriteBorder / it.pixelsPerUnit;
      for (int axis = 0; axis < 2; ++axis) {
        // The border is left, bottom, right, top, so axis and axis + 2 are opposite sides. With 20
        // + 20 in a width of 30, both shrink by 0.75 to 15 and the middle column vanishes.
        float sum = b[axis] + b[axis + 2];
        float size = axis == 0 ? r.width : r.height;
        if (sum > size && sum > 0.0f) {
          b[axis] *= size / sum;
          b[axis + 2] *= size / sum;
        }
      }
      // Taken from the unshrunk border, so a shrunk border is squeezed rather than cropped. A 16
      // pixel border of a 64 pixel sprite ends at 0.25.
      glm::vec4 uvb = it.spriteBorder / glm::vec4(it.spriteSize, it.spriteSize);
      const float xs[4] = {r.x, r.x + b.x, r.XMax() - b.z, r.XMax()};
      const float ys[4] = {r.y, r.y + b.y, r.YMax() - b.w, r.YMax()};
      const float us[4] = {0.0f, uvb.x, 1.0f - uvb.z, 1.0f};
      const float vs[4] = {0.0f, uvb.y, 1.0f - uvb.w, 1.0f};
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          if (x == 1 && y == 1 && !it.fillCenter) continue;
          AddQuad(m, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
      return;
    }
    case ImageType::Tiled: {
      if (!hasSprite) break;
      glm::vec2 tile = it.spriteSize / it.pixelsPerUnit;
      // Caps the mesh size: a 1000 x 1000 rect with 10 x 10 tiles would need 10000 quads, so it
      // gets one stretched quad instead.
      if (tile.x <= 0.0f || tile.y <= 0.0f || (r.width / tile.x) * (r.height / tile.y) > 4096.0f) break;
      // The tolerance stops rounding in the running sum from adding a sliver of a tile at the far
      // edge.
      for (float y = r.y; y < r.YMax() - 1e-4f; y += tile.y)
        for (float x = r.x; x < r.XMax() - 1e-4f; x += tile.x) {
          glm::vec2 p1(std::min(x + tile.x, r.XMax()), std::min(y + tile.y, r.YMax()));
          // A cut tile shows the matching part of the sprite: 40 wide tiles in a width of 100 end
          // with one 20 wide, whose u stops at 0.5.
          AddQuad(m, {x, y}, p1, {0, 0}, (p1 - glm::vec2(x, y)) / tile);
        }
      return;
    }
    case ImageType::Filled: {
      float a = it.fillAmount;
      if (it.fillMethod == FillMethod::Horizontal || it.fillMethod == FillMethod::Vertical) {
        int axis = it.fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 p0 = r.Min(), p1 = r.Max();
        glm::vec2 uv0(0.0f), uv1(1.0f);
        // Position and uv are cut by the same fraction, so the sprite is revealed, not squeezed.
        // At 0.25 of a width of 200, the last 50 units show u from 0.75 to 1.
        if (it.fillOrigin == 1) {  // from the right / top
          p0[axis] = p1[axis] - r.Size()[axis] * a;
          uv0[axis] = 1.0f - a;
        } else {
          p1[axis] = p0[axis] + r.Size()[axis] * a;
          uv1[axis] = a;
        }
        AddQuad(m, p0, p1, uv0, uv1);
      } else {
        RadialFill(it, r, m);
      }
      return;
    }
    case ImageType::Simple:
      break;
  }
  AddQuad(m, r.Min(), r.Max(), {0, 0}, {1, 1});
}

}  // namespace eng
