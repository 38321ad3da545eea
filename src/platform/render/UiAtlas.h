#pragma once
// One RGBA texture shared by every sprite the UI draws and every glyph of its
// texts, so that a canvas draws in a single call per clip rectangle. Sprites are
// copied in with a replicated one-pixel edge (no bleeding under linear
// filtering); glyphs go in as white with their coverage as alpha. A white block
// at the origin serves plain rectangles.
//
// When the page is full it is cleared and refilled as things are asked for
// again (the version changes; entries handed out before are stale), and the
// warning lists what filled it (glyphs by pixel size, sprites). Sprites too big
// for a page get their own texture from the renderer instead; the UI renderer
// keeps texts that are being scaled to a few glyph sizes, so a page lasts.
//
// The atlas keeps no copy of the page: each entry's pixels (with its edge)
// wait in a small block until the owner uploads them (Upload) into the texture
// it created from the device, and are freed then. A texture that lost its
// contents starts a new page (ContentsLost). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GraphicsDevice.h"
#include "platform/ui/FontLibrary.h"

namespace eng {

struct Bitmap;

struct AtlasRegion {
  glm::vec2 uvMin{0.0f};  // bottom left
  glm::vec2 uvMax{0.0f};  // top right
  bool valid = false;
};

struct AtlasGlyph {
  AtlasRegion region;
  int width = 0, height = 0;  // pixels
  int left = 0, top = 0;      // from the pen position, y up
};

class UiAtlas {
 public:
  explicit UiAtlas(int size = 2048);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  int Size() const { return size_; }
  // Largest sprite edge that goes into the page.
  int MaxSpriteEdge() const { return size_ / 4; }
  AtlasRegion White() const { return white_; }
  // The sprite's region, copied in on first use; invalid when it does not fit.
  AtlasRegion Sprite(const std::shared_ptr<const Bitmap>& bitmap);
  // A glyph rasterised at `pixelSize`, added on first use; an empty glyph
  // (a space) has a zero size and an invalid region.
  const AtlasGlyph& Glyph(FontId font, std::uint32_t glyphId, int pixelSize);
  std::uint64_t Version() const { return version_; }
  // Times the page was cleared because it was full.
  int Resets() const { return resets_; }
  // Glyphs on the page (each font, glyph and pixel size once).
  std::size_t NumGlyphs() const { return glyphs_.size(); }

  // Brings `texture` (created by the caller as Rgba8 of Size() squared) up to date.
  void Upload(GraphicsDevice& device, TextureHandle texture);
  // The texture lost what was uploaded (made again): a new page, refilled as
  // things are asked for (the version changes).
  void ContentsLost();
  // What the page holds, for the log: glyphs, sprites, rows in use, resets.
  std::string Summary() const;

 private:
  bool Allocate(int width, int height, int& x, int& y);
  void Clear();
  void ReportFull();
  struct Block {
    int x = 0, y = 0, width = 0, height = 0;  // on the page, top-left origin
    std::vector<std::uint8_t> pixels;       // RGBA, rows top first
  };
  Block& NewBlock(int x, int y, int width, int height);
  AtlasRegion RegionOf(int x, int y, int width, int height) const;

  int size_;
  std::vector<Block> pending_;  // written since the last upload
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t version_ = 1;
  int resets_ = 0;
  AtlasRegion white_;
  struct SpriteEntry {
    std::weak_ptr<const Bitmap> source;
    AtlasRegion region;
  };
  std::unordered_map<const Bitmap*, SpriteEntry> sprites_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace eng
