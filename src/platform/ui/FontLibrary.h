#pragma once
// Fonts for UI text: loading, shaping with a cache, glyph rasterisation.
//
// The library owns every loaded font as a pair of a FreeType face (metrics,
// coverage, rasterisation) and a HarfBuzz font (shaping) over one shared copy of
// the file's bytes; both are created and freed together. Shaping runs in font
// units at the face's own units-per-em, so a shaped string is reused at every
// size; callers scale by size / unitsPerEm.
//
// Fonts are asked for by resource name or path. A small table maps the names the
// content uses to font files from the system's font packages; a path under the
// assets folder or an absolute path to a font file is used as it is. An unknown
// name logs an error once and yields the default font. Characters the asked-for
// font lacks come from the fallbacks, in order: the default (Latin), Loma (Thai),
// Nanum Gothic (Korean).
//
// FontIds are stable for the life of the library (the process, unless Reset).
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using FontId = int;
inline constexpr FontId kNoFont = -1;

// Vertical metrics in font units (ascender > 0, descender < 0 below the baseline).
struct FontMetrics {
  float unitsPerEm = 1000.0f;
  float ascender = 800.0f;
  float descender = -200.0f;
  float lineHeight = 1000.0f;  // baseline to baseline at line spacing 1
};

// One glyph of a shaped string, in font units. `cluster` is the index of the
// first code point of the input that produced it.
struct ShapedGlyph {
  std::uint32_t glyphId = 0;
  std::uint32_t cluster = 0;
  float xAdvance = 0.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};

using ShapedText = std::vector<ShapedGlyph>;

// An 8-bit coverage bitmap of one glyph; `left`/`top` place its top-left corner
// relative to the pen position on the baseline (y up), in pixels.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> pixels;  // width * height, rows top to bottom
};

class FontLibrary {
 public:
  static FontLibrary& Instance();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font for a name or path (see the header comment). Never kNoFont unless
  // not even the default font can be loaded (logged).
  FontId Resolve(std::string_view nameOrPath);
  // Adds or replaces a name of the table ("Fonts/Title" -> a file path).
  void MapName(const std::string& name, const std::string& file);
  FontId DefaultFont();
  // Fonts tried, in order, for characters the requested font lacks.
  const std::vector<FontId>& Fallbacks();

  const std::string& FilePath(FontId font) const;
  FontMetrics Metrics(FontId font) const;
  bool HasGlyph(FontId font, char32_t codePoint) const;

  // Shapes `text` left to right with the font's default features. Results are
  // cached by (font, text) from the second request on; the pointer stays valid
  // while held.
  std::shared_ptr<const ShapedText> Shape(FontId font, std::u32string_view text);

  // Rasterises a glyph at `pixelSize` pixels per em; false (logged once) on failure.
  bool RenderGlyph(FontId font, std::uint32_t glyphId, int pixelSize, GlyphBitmap& out);

  struct CacheStats {
    std::size_t hits = 0;
    std::size_t misses = 0;
    std::size_t entries = 0;
  };
  CacheStats ShapeCacheStats() const;
  // Entries kept before the older generation of the shaping cache is dropped.
  void SetShapeCacheCapacity(std::size_t entries);
  void ClearShapeCache();

  // Frees every font (tests). FontIds handed out before are invalid afterwards.
  void Reset();
  // Changes whenever Reset runs (caches of results keyed by FontId check it).
  std::size_t Generation() const { return generation_; }

 private:
  FontLibrary();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::size_t generation_ = 0;
};

// UTF-8 to code points; malformed sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace eng
