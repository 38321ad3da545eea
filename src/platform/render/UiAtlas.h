#pragma once
// One RGBA texture (2048 x 1024 by default) shared by every sprite the UI draws and every glyph of its
// texts, so that a canvas draws in a single call per clip rectangle. Sprites are
// copied in with a replicated one-pixel edge (no bleeding under linear
// filtering); glyphs go in as white with their coverage as alpha. A white block
// at the origin serves plain rectangles.
//
// Entries are packed in shelves (rows of one height class). The owner calls
// BeginFrame once a frame; each use of an entry marks its shelf used in that
// frame. When no shelf has room, the shelves least recently used (never one
// used in the current frame) are emptied and reused, and their entries are
// dropped (asked for again, they come back). Only when that frees nothing, the
// whole page is cleared and refilled (the version changes; entries handed out
// before are stale), with a warning listing what filled it. Sprites too big for
// a page get their own texture from the renderer instead; the UI renderer keeps
// texts that are being scaled to a few glyph sizes.
//
// The atlas keeps no copy of the page: each entry's pixels (with its edge)
// wait in a small block until the owner uploads them (Upload) into the texture
// it created from the device, and are freed then. A texture that lost its
// contents starts a new page (ContentsLost). Main thread only.
#include <algorithm>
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
  // 2048 x 1536: the busiest screens of a 1440 x 1920 window (the gun book and
  // its popups) fill about 1420 rows without reusing a shelf, and the page costs
  // a quarter less than a square one. Tests use small square pages.
  UiAtlas() : UiAtlas(2048, 1536) {}
  explicit UiAtlas(int size) : UiAtlas(size, size) {}
  UiAtlas(int width, int height);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Largest sprite edge that goes into the page.
  int MaxSpriteEdge() const { return std::min(width_ / 4, height_ / 2); }
  AtlasRegion White() const { return white_; }
  // The sprite's region, copied in on first use; invalid when it does not fit.
  AtlasRegion Sprite(const std::shared_ptr<const Bitmap>& bitmap);
  // A glyph rasterised at `pixelSize`, added on first use; an empty glyph
  // (a space) has a zero size and an invalid region.
  const AtlasGlyph& Glyph(FontId font, std::uint32_t glyphId, int pixelSize);
  std::uint64_t Version() const { return version_; }
  // Starts a frame: entries used from now on count as used in it.
  void BeginFrame() { ++frame_; }
  // Times the page was cleared because it was full.
  int Resets() const { return resets_; }
  // Shelves emptied for reuse because the page had no room.
  int Evictions() const { return evictions_; }
  // Glyphs on the page (each font, glyph and pixel size once).
  std::size_t NumGlyphs() const { return glyphs_.size(); }

  // Brings `texture` (created by the caller as Rgba8 of Width() x Height()) up to date.
  void Upload(GraphicsDevice& device, TextureHandle texture);
  // The texture lost what was uploaded (made again): a new page, refilled as
  // things are asked for (the version changes).
  void ContentsLost();
  // What the page holds, for the log: glyphs, sprites, rows in use, resets.
  std::string Summary() const;

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;  // rows y .. y + height; filled up to x
    std::uint64_t lastUsed = 0;    // frame
  };
  // Room for an entry (padding included); the shelf's index, or -1.
  int Allocate(int width, int height, int& x, int& y);
  int Place(int w, int h, int& x, int& y);
  bool EvictLeastRecent();
  void Use(int shelf) { shelves_[static_cast<std::size_t>(shelf)].lastUsed = frame_; }
  void Clear();
  void ReportFull();
  struct Block {
    int x = 0, y = 0, width = 0, height = 0;  // on the page, top-left origin
    std::vector<std::uint8_t> pixels;       // RGBA, rows top first
  };
  Block& NewBlock(int x, int y, int width, int height);
  AtlasRegion RegionOf(int x, int y, int width, int height) const;

  int width_, height_;
  std::vector<Block> pending_;  // written since the last upload
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;  // rows below are not in any shelf yet
  std::uint64_t frame_ = 1;
  int evictions_ = 0;
  int whiteShelf_ = -1;  // never emptied
  std::uint64_t version_ = 1;
  int resets_ = 0;
  AtlasRegion white_;
  struct SpriteEntry {
    std::weak_ptr<const Bitmap> source;
    AtlasRegion region;
    int shelf = -1;
  };
  struct GlyphEntry {
    AtlasGlyph glyph;
    int shelf = -1;  // -1: nothing on the page (an empty glyph)
  };
  std::unordered_map<const Bitmap*, SpriteEntry> sprites_;
  std::unordered_map<std::uint64_t, GlyphEntry> glyphs_;
};

}  // namespace eng
