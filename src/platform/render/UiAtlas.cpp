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

UiAtlas::UiAtlas(int width, int height) : width_(std::max(64, width)), height_(std::max(64, height)) { Clear(); }
UiAtlas::~UiAtlas() = default;

void UiAtlas::Clear() {
  pending_.clear();
  sprites_.clear();
  glyphs_.clear();
  shelves_.clear();
  nextShelfY_ = 0;
  ++version_;
  int x = 0, y = 0;
  // The white block's shelf is never emptied.
  whiteShelf_ = Allocate(4, 4, x, y);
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
  LogWarning("UI atlas: page full; cleared and refilled (" + Summary() + "; glyph sizes" + text + ")");
}

std::string UiAtlas::Summary() const {
  return std::to_string(glyphs_.size()) + " glyphs, " + std::to_string(sprites_.size()) + " sprites, " +
         std::to_string(nextShelfY_) + " of " + std::to_string(height_) + " rows in " + std::to_string(shelves_.size()) +
         " shelves, " + std::to_string(evictions_) + " shelves reused, " + std::to_string(resets_) + " resets";
}

void UiAtlas::ContentsLost() {
  // Nothing on the page is kept on this side: start a new page, refilled as
  // things are asked for again.
  Clear();
}

namespace {
// Shelf heights come in classes a quarter apart (rounded up to 4 rows), so
// glyphs of one size share shelves and little height is wasted.
int ShelfClass(int h) {
  int c = 4;
  while (c < h) c = std::max(c + 4, (c * 5 / 4 + 3) / 4 * 4);
  return c;
}
}  // namespace

int UiAtlas::Place(int w, int h, int& x, int& y) {
  const int height = ShelfClass(h);
  // The lowest shelf in use with room, up to twice as tall as needed.
  int found = -1;
  for (std::size_t i = 0; i < shelves_.size(); ++i) {
    const Shelf& s = shelves_[i];
    if (s.x > 0 && s.height >= height && s.height <= 2 * height && s.x + w <= width_ &&
        (found < 0 || s.height < shelves_[static_cast<std::size_t>(found)].height))
      found = static_cast<int>(i);
  }
  // An empty shelf at least as tall; what it has beyond the class stays empty.
  for (std::size_t i = 0; i < shelves_.size() && found < 0; ++i) {
    if (shelves_[i].x != 0 || shelves_[i].height < height) continue;
    if (shelves_[i].height > height) {
      const Shelf rest{shelves_[i].y + height, shelves_[i].height - height, 0, 0};
      shelves_[i].height = height;
      shelves_.push_back(rest);
    }
    found = static_cast<int>(i);
  }
  if (found < 0) {
    if (nextShelfY_ + height > height_) return -1;
    shelves_.push_back(Shelf{nextShelfY_, height, 0, frame_});
    nextShelfY_ += height;
    found = static_cast<int>(shelves_.size() - 1);
  }
  Shelf& s = shelves_[static_cast<std::size_t>(found)];
  x = s.x + kPad;
  y = s.y + kPad;
  s.x += w;
  return found;
}

bool UiAtlas::EvictLeastRecent() {
  // The oldest quarter of the shelves not used in this frame (at least one) go.
  std::vector<std::size_t> idle;
  for (std::size_t i = 0; i < shelves_.size(); ++i)
    if (shelves_[i].lastUsed < frame_ && shelves_[i].x > 0 && static_cast<int>(i) != whiteShelf_) idle.push_back(i);
  if (idle.empty()) return false;
  std::sort(idle.begin(), idle.end(), [&](std::size_t a, std::size_t b) { return shelves_[a].lastUsed < shelves_[b].lastUsed; });
  idle.resize(std::max<std::size_t>(1, idle.size() / 4));
  std::vector<bool> gone(shelves_.size(), false);
  for (std::size_t i : idle) {
    gone[i] = true;
    shelves_[i].x = 0;
  }
  std::erase_if(glyphs_, [&](const auto& kv) { return kv.second.shelf >= 0 && gone[static_cast<std::size_t>(kv.second.shelf)]; });
  std::erase_if(sprites_, [&](const auto& kv) { return kv.second.shelf >= 0 && gone[static_cast<std::size_t>(kv.second.shelf)]; });
  evictions_ += static_cast<int>(idle.size());
  // Empty shelves that touch join into one, so a taller entry fits there. A
  // joined-away shelf keeps its index with no rows (nothing refers to it).
  std::vector<std::size_t> empty;
  for (std::size_t i = 0; i < shelves_.size(); ++i)
    if (shelves_[i].x == 0 && shelves_[i].height > 0) empty.push_back(i);
  std::sort(empty.begin(), empty.end(), [&](std::size_t a, std::size_t b) { return shelves_[a].y < shelves_[b].y; });
  for (std::size_t k = 1, head = empty.empty() ? 0 : empty[0]; k < empty.size(); ++k) {
    Shelf& first = shelves_[head];
    Shelf& next = shelves_[empty[k]];
    if (first.y + first.height == next.y) {
      first.height += next.height;
      next.height = 0;
    } else {
      head = empty[k];
    }
  }
  return true;
}

int UiAtlas::Allocate(int width, int height, int& x, int& y) {
  int w = width + 2 * kPad, h = height + 2 * kPad;
  if (w > width_ || h > height_) return -1;
  int shelf = Place(w, h, x, y);
  while (shelf < 0 && EvictLeastRecent()) shelf = Place(w, h, x, y);
  if (shelf >= 0) Use(shelf);
  return shelf;
}

AtlasRegion UiAtlas::RegionOf(int x, int y, int width, int height) const {
  // Pixel rows are stored top first and the texture's v = 0 is the bottom row.
  auto sw = static_cast<float>(width_), sh = static_cast<float>(height_);
  AtlasRegion r;
  r.uvMin = {static_cast<float>(x) / sw, 1.0f - static_cast<float>(y + height) / sh};
  r.uvMax = {static_cast<float>(x + width) / sw, 1.0f - static_cast<float>(y) / sh};
  r.valid = true;
  return r;
}

AtlasRegion UiAtlas::Sprite(const std::shared_ptr<const Bitmap>& bitmap) {
  if (!bitmap || bitmap->Empty() || bitmap->width > MaxSpriteEdge() || bitmap->height > MaxSpriteEdge()) return {};
  // An image without its decoded pixels (they went to a texture of its own) stays there.
  if (bitmap->pixels.size() < static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4)
    return {};
  auto it = sprites_.find(bitmap.get());
  if (it != sprites_.end() && it->second.source.lock() == bitmap) {
    Use(it->second.shelf);
    return it->second.region;
  }
  int x = 0, y = 0;
  int shelf = Allocate(bitmap->width, bitmap->height, x, y);
  if (shelf < 0) {
    ReportFull();
    Clear();
    shelf = Allocate(bitmap->width, bitmap->height, x, y);
    if (shelf < 0) return {};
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
  sprites_[bitmap.get()] = SpriteEntry{bitmap, region, shelf};
  return region;
}

const AtlasGlyph& UiAtlas::Glyph(FontId font, std::uint32_t glyphId, int pixelSize) {
  std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(font)) << 48) ^
                      (static_cast<std::uint64_t>(pixelSize & 0xffff) << 32) ^ glyphId;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    if (it->second.shelf >= 0) Use(it->second.shelf);
    return it->second.glyph;
  }
  AtlasGlyph g;
  GlyphBitmap bm;
  int shelf = -1;
  if (FontLibrary::Instance().RenderGlyph(font, glyphId, pixelSize, bm) && bm.width > 0 && bm.height > 0) {
    int x = 0, y = 0;
    shelf = Allocate(bm.width, bm.height, x, y);
    if (shelf < 0) {
      ReportFull();
      Clear();
      shelf = Allocate(bm.width, bm.height, x, y);
      if (shelf < 0) return glyphs_.emplace(key, GlyphEntry{g, -1}).first->second.glyph;  // larger than a page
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
  return glyphs_.emplace(key, GlyphEntry{g, shelf}).first->second.glyph;
}

void UiAtlas::Upload(GraphicsDevice& device, TextureHandle texture) {
  for (const Block& b : pending_) device.UpdateTexture(texture, b.x, b.y, b.width, b.height, b.pixels.data());
  pending_.clear();
}

}  // namespace eng
