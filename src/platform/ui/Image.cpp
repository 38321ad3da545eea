/*
 * Turns a sprite's size and pixel density into rect sizes for an image. Density is taken relative
 * to the root canvas's scaler, and SetNativeSize and GetDrawingRect then work through the node's
 * RectTransform. Sprite data is asked for by path on each call, not kept here.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

SpriteInfo Image::GetSpriteInfo() const {
  if (sprite_.empty()) {
    SpriteInfo none;
    none.size = glm::vec2(0.0f);
    return none;
  }
  return eng::GetSpriteInfo(sprite_);
}

float Image::PixelsPerUnit() const {
  float spritePpu = sprite_.empty() ? 100.0f : GetSpriteInfo().pixelsPerUnit;
  float reference = 100.0f;
  if (Canvas* c = GetCanvas()) {
    if (auto* scaler = c->RootCanvas()->GetNode()->GetComponent<CanvasScaler>())
      if (scaler->referencePixelsPerUnit > 0.0f) reference = scaler->referencePixelsPerUnit;
  }
  // A sprite at 200 against a reference of 100 gives 2, so 128 sprite pixels become 64 units.
  return spritePpu / reference;
}

void Image::SetNativeSize() {
  if (sprite_.empty()) return;
  RectTransform* rt = GetRectTransform();
  glm::vec2 size = GetSpriteInfo().size / PixelsPerUnit();
  // With both anchors on one point the anchor span is zero, so the size delta set next is the
  // whole size.
  rt->SetAnchors(rt->GetAnchorMin(), rt->GetAnchorMin());
  rt->SetSizeDelta(size);
}

Rect Image::GetDrawingRect() {
  Rect r = GetRectTransform()->GetRect();
  if (!preserveAspect || sprite_.empty() || (type != ImageType::Simple && type != ImageType::Filled)) return r;
  glm::vec2 s = GetSpriteInfo().size;
  if (s.x <= 0.0f || s.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  glm::vec2 pivot = GetRectTransform()->GetPivot();
  float spriteRatio = s.x / s.y;
  float rectRatio = r.width / r.height;
  // A 2:1 sprite in a 100 x 100 rect becomes 50 high; a pivot of 0.5 puts half of the spare 50
  // below it.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("sprite", sprite_);
  v.Field("imageType", type);  // "type" names the component itself in files
  v.Field("fillMethod", fillMethod);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("fillCenter", fillCenter);
  v.Field("preserveAspect", preserveAspect);
  v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  float amount = fillAmount_;
  v.Field("fillAmount", amount);
  if (v.IsReading()) SetFillAmount(amount);
}

}  // namespace eng
