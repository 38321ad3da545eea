#pragma once
// Image: a graphic that draws a sprite (by resource path; empty = a plain
// rectangle in the image's colour).
//
// Types: Simple (stretched over the rect), Sliced (nine-slice by the sprite's
// border), Tiled (repeated at native size), Filled (a part of the sprite, by
// fillMethod and fillAmount 0..1). fillOrigin picks where filling starts:
//   Horizontal  0 left, 1 right          Vertical   0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the edge)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep starts)
// Pixels per unit: the sprite's own divided by the canvas scaler's reference
// pixels per unit (100 without a scaler). Main thread only.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/SpriteInfo.h"

namespace eng {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Graphic {
 public:
  const std::string& GetSprite() const { return sprite_; }
  void SetSprite(std::string path) { sprite_ = std::move(path); }
  bool HasSprite() const { return !sprite_.empty(); }

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1.0f;

  float GetFillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // The sprite's size, border and pixels per unit (zero size without a sprite).
  SpriteInfo GetSpriteInfo() const;
  float PixelsPerUnit() const;
  // Sizes the rect to the sprite's native size (anchors collapse onto anchorMin);
  // nothing without a sprite.
  void SetNativeSize();
  // The part of the rect the image covers, in local space: the whole rect, or
  // with preserveAspect (simple and filled) the sprite's aspect fitted inside it
  // around the pivot.
  Rect GetDrawingRect();

  void VisitFields(FieldVisitor& v) override;

 private:
  std::string sprite_;
  float fillAmount_ = 1.0f;
};

}  // namespace eng
