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
  pending_.clear();
  sprites_.clear();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
  int x = 0, y = 0;
  Allocate(4, 4, x, y);
  Block& white = NewBlock(x - kPad, y - kPad, 4 + 2 * kPad, 4 + 2 * kPad);
  std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
  // Sample the middle of the block so filtering never reaches its edge.
  white_ = RegionOf(x + 1, y + 1, 2, 2);
}

UiAtlas::Block& UiAtlas::NewBlock(int x, int y, int width, int height) {
  Block& b = pending_.emplace_back();
  b.x = x;
  b.y = y;
  b.width = width;
  b.height = height;
  b.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return b;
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

std::string UiAtlas::Summary() const {
  return std::to_string(glyphs_.size()) + " glyphs, " + std::to_string(sprites_.size()) + " sprites, " +
         std::to_string(shelfY_ + shelfHeight_) + " of " + std::to_string(size_) + " rows, " + std::to_string(resets_) +
         " resets";
}

void UiAtlas::ContentsLost() {
  // Nothing on the page is kept on this side: start a new page, refilled as
  // things are asked for again.
  Clear();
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
  Block& b = NewBlock(x - kPad, y - kPad, w + 2 * kPad, h + 2 * kPad);
  for (int yy = 0; yy < b.height; ++yy) {
    int sy = std::clamp(yy - kPad, 0, h - 1);
    for (int xx = 0; xx < b.width; ++xx) {
      int sx = std::clamp(xx - kPad, 0, w - 1);
      std::memcpy(&b.pixels[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(xx)) * 4],
                  &bitmap->pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4], 4);
    }
  }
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
    // The padding stays clear (no coverage), so filtering fades out at the edge.
    Block& b = NewBlock(x - kPad, y - kPad, bm.width + 2 * kPad, bm.height + 2 * kPad);
    for (int yy = 0; yy < b.height; ++yy)
      for (int xx = 0; xx < b.width; ++xx) {
        std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(xx)) * 4];
        p[0] = p[1] = p[2] = 255;
        const bool inside = yy >= kPad && yy < kPad + bm.height && xx >= kPad && xx < kPad + bm.width;
        p[3] = inside ? bm.pixels[static_cast<std::size_t>(yy - kPad) * static_cast<std::size_t>(bm.width) + static_cast<std::size_t>(xx - kPad)] : 0;
      }
    g.region = RegionOf(x, y, bm.width, bm.height);
    g.width = bm.width;
    g.height = bm.height;
    g.left = bm.left;
    g.top = bm.top;
  }
  return glyphs_.emplace(key, g).first->second;
}

void UiAtlas::Upload(GraphicsDevice& device, TextureHandle texture) {
  for (const Block& b : pending_) device.UpdateTexture(texture, b.x, b.y, b.width, b.height, b.pixels.data());
  pending_.clear();
}

}  // namespace eng
