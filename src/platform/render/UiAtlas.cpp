#include "platform/render/UiAtlas.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"

namespace eng {

namespace {
constexpr int kPad = 1;  // replicated edge around each entry
}

UiAtlas::UiAtlas(int size) : size_(std::max(64, size)) { Clear(); }
UiAtlas::~UiAtlas() = default;

void UiAtlas::Clear() {
  pixels_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_) * 4, 0);
  sprites_.clear();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
  int x = 0, y = 0;
  Allocate(4, 4, x, y);
  for (int yy = y - kPad; yy < y + 4 + kPad; ++yy)
    for (int xx = x - kPad; xx < x + 4 + kPad; ++xx)
      std::memset(&pixels_[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(xx)) * 4], 255, 4);
  // Sample the middle of the block so filtering never reaches its edge.
  white_ = RegionOf(x + 1, y + 1, 2, 2);
  // Only written rows go up: nothing ever samples the rest of the page.
  dirtyMin_ = dirtyMax_ = 0;
  Touch(0, y + 4 + kPad);
}

void UiAtlas::ReportFull() {
  ++resets_;
  std::map<int, int> sizes;
  for (const auto& [key, g] : glyphs_) ++sizes[static_cast<int>((key >> 32) & 0xffff)];
  std::string text;
  for (const auto& [size, n] : sizes) text += " " + std::to_string(size) + ":" + std::to_string(n);
  LogWarning("UI atlas: page full; cleared and refilled (" + std::to_string(glyphs_.size()) + " glyphs, " +
             std::to_string(sprites_.size()) + " sprites; sizes" + text + ")");
}

void UiAtlas::MarkAllDirty() {
  dirtyMin_ = 0;
  dirtyMax_ = size_;
}

void UiAtlas::Touch(int y0, int y1) {
  if (dirtyMin_ >= dirtyMax_) {
    dirtyMin_ = y0;
    dirtyMax_ = y1;
  } else {
    dirtyMin_ = std::min(dirtyMin_, y0);
    dirtyMax_ = std::max(dirtyMax_, y1);
  }
}

bool UiAtlas::Allocate(int width, int height, int& x, int& y) {
  int w = width + 2 * kPad, h = height + 2 * kPad;
  if (w > size_ || h > size_) return false;
  if (shelfX_ + w > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > size_) return false;
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

AtlasRegion UiAtlas::RegionOf(int x, int y, int width, int height) const {
  // Pixel rows are stored top first and the texture's v = 0 is the bottom row.
  auto s = static_cast<float>(size_);
  AtlasRegion r;
  r.uvMin = {static_cast<float>(x) / s, 1.0f - static_cast<float>(y + height) / s};
  r.uvMax = {static_cast<float>(x + width) / s, 1.0f - static_cast<float>(y) / s};
  r.valid = true;
  return r;
}

AtlasRegion UiAtlas::Sprite(const std::shared_ptr<const Bitmap>& bitmap) {
  if (!bitmap || bitmap->Empty() || bitmap->width > MaxSpriteEdge() || bitmap->height > MaxSpriteEdge()) return {};
  auto it = sprites_.find(bitmap.get());
  if (it != sprites_.end() && it->second.source.lock() == bitmap) return it->second.region;
  int x = 0, y = 0;
  if (!Allocate(bitmap->width, bitmap->height, x, y)) {
    ReportFull();
    Clear();
    if (!Allocate(bitmap->width, bitmap->height, x, y)) return {};
  }
  const int w = bitmap->width, h = bitmap->height;
  for (int yy = -kPad; yy < h + kPad; ++yy) {
    int sy = std::clamp(yy, 0, h - 1);
    for (int xx = -kPad; xx < w + kPad; ++xx) {
      int sx = std::clamp(xx, 0, w - 1);
      std::memcpy(&pixels_[(static_cast<std::size_t>(y + yy) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x + xx)) * 4],
                  &bitmap->pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4], 4);
    }
  }
  Touch(y - kPad, y + h + kPad);
  AtlasRegion region = RegionOf(x, y, w, h);
  sprites_[bitmap.get()] = SpriteEntry{bitmap, region};
  return region;
}

const AtlasGlyph& UiAtlas::Glyph(FontId font, std::uint32_t glyphId, int pixelSize) {
  std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(font)) << 48) ^
                      (static_cast<std::uint64_t>(pixelSize & 0xffff) << 32) ^ glyphId;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  GlyphBitmap bm;
  if (FontLibrary::Instance().RenderGlyph(font, glyphId, pixelSize, bm) && bm.width > 0 && bm.height > 0) {
    int x = 0, y = 0;
    if (!Allocate(bm.width, bm.height, x, y)) {
      ReportFull();
      Clear();
      if (!Allocate(bm.width, bm.height, x, y)) return glyphs_.emplace(key, g).first->second;  // larger than a page
    }
    for (int yy = 0; yy < bm.height; ++yy)
      for (int xx = 0; xx < bm.width; ++xx) {
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y + yy) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x + xx)) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = bm.pixels[static_cast<std::size_t>(yy) * static_cast<std::size_t>(bm.width) + static_cast<std::size_t>(xx)];
      }
    Touch(y - kPad, y + bm.height + kPad);
    g.region = RegionOf(x, y, bm.width, bm.height);
    g.width = bm.width;
    g.height = bm.height;
    g.left = bm.left;
    g.top = bm.top;
  }
  return glyphs_.emplace(key, g).first->second;
}

void UiAtlas::Upload(GraphicsDevice& device, TextureHandle texture) {
  if (dirtyMin_ >= dirtyMax_) return;
  int y0 = std::max(0, dirtyMin_), y1 = std::min(size_, dirtyMax_);
  device.UpdateTexture(texture, 0, y0, size_, y1 - y0, &pixels_[static_cast<std::size_t>(y0) * static_cast<std::size_t>(size_) * 4]);
  dirtyMin_ = dirtyMax_ = 0;
}

}  // namespace eng
