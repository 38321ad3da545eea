#pragma once
// An axis-aligned rectangle (x, y = its minimum corner, y up) and the rect
// layout maths of UI elements, free of nodes so that it can be tested and
// reused on its own.
#include <algorithm>

#include <glm/glm.hpp>

namespace eng {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect FromMinMax(const glm::vec2& min, const glm::vec2& max) {
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
  }
  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  // Edges included, so a point on the border of two rects hits both.
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.XMax() > x && o.y < y + height && o.YMax() > y;
  }
  // The common part; zero-sized (at the clamped corner) when they do not meet.
  Rect Intersect(const Rect& o) const {
    glm::vec2 lo = glm::max(Min(), o.Min());
    glm::vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
    return FromMinMax(lo, hi);
  }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// The layout of one element inside its parent's rect, all in the parent's local
// space except `localRect`, which is in the element's own space around its pivot.
struct RectLayout {
  glm::vec2 size{0.0f};             // the element's rect size
  glm::vec2 anchorReference{0.0f};  // where anchoredPosition is measured from
  Rect localRect;                   // the element's rect relative to its pivot
};

// Anchors span the parent rect from anchorMin to anchorMax (0..1 each axis); the
// size is that span plus sizeDelta; anchoredPosition is the pivot's offset from
// the anchor span's point at the pivot's fraction.
inline RectLayout ComputeRectLayout(const Rect& parent, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                                    const glm::vec2& pivot, const glm::vec2& sizeDelta) {
  RectLayout l;
  glm::vec2 spanMin = parent.Min() + anchorMin * parent.Size();
  glm::vec2 spanMax = parent.Min() + anchorMax * parent.Size();
  l.size = (spanMax - spanMin) + sizeDelta;
  l.anchorReference = spanMin + (spanMax - spanMin) * pivot;
  l.localRect = Rect{-pivot.x * l.size.x, -pivot.y * l.size.y, l.size.x, l.size.y};
  return l;
}

}  // namespace eng
