#pragma once
// Text layout: rich-text parsing, font fallback, shaping, line breaking,
// alignment, truncation and best fit, producing glyph runs ready to draw and the
// measures the layout needs (preferred width and height).
//
// Two steps, so that the expensive one is shared:
//   PrepareText   parses and shapes (size independent, shaping cached by string)
//   LayoutText    breaks lines for a size and a rectangle and places glyphs
// Lines break after spaces, zero-width spaces, hyphens and CJK ideographs; a word
// wider than the line breaks between clusters (grapheme clusters stay whole, so
// Thai marks stay on their base). Text runs left to right.
//
// Coordinates are the local units of the text's rectangle, y up; a glyph's
// position is its pen position on the baseline. Main thread only.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
};

// Shaped, size-independent text: advances in ems.
struct PreparedText {
  struct Glyph {
    std::uint32_t glyphId;
    FontId font;
    std::uint32_t charIndex;
    float xAdvance, xOffset, yOffset;
  };
  // The smallest unit lines break between.
  struct Cluster {
    std::uint32_t charStart, charEnd;
    std::uint32_t glyphStart, glyphEnd;
    float advance;
    bool space;       // collapses at the end of a line
    bool breakAfter;  // a line may end after it
    bool hardBreak;   // a line must end after it (new line)
  };
  FontId font = kNoFont;  // the requested font; its metrics set the line height
  FontMetrics metrics;
  StyledText styled;
  std::vector<Glyph> glyphs;
  std::vector<Cluster> clusters;
};

struct PlacedGlyph {
  std::uint32_t glyphId;
  std::uint32_t charIndex;  // into the text without tags
  glm::vec2 position;       // pen position on the baseline
  float advance;
};

// Glyphs of one font and one style, in drawing order.
struct GlyphRun {
  FontId font = kNoFont;
  std::string_view fontFile;  // owned by the font library (valid until it is Reset)
  float fontSize = 0.0f;  // units per em
  Color color = Color::White();
  bool hasColor = false;  // from a colour tag; otherwise the label's colour
  bool bold = false;
  bool italic = false;
  std::vector<PlacedGlyph> glyphs;
};

struct TextLine {
  std::uint32_t firstChar = 0;
  std::uint32_t endChar = 0;  // one past the last character, trailing spaces included
  float x = 0.0f;             // left end of the line's ink
  float baseline = 0.0f;
  float width = 0.0f;         // without trailing spaces
};

struct TextLayoutResult {
  std::vector<GlyphRun> runs;
  std::vector<TextLine> lines;  // only the lines kept
  float fontSize = 0.0f;        // the size used (best fit may change it)
  glm::vec2 size{0.0f};         // widest kept line, height of the kept block
  bool truncated = false;       // lines were dropped to fit the height
};

// Cached by (string, font, rich text): a string asked for again costs a lookup
// (strings are kept from their second request on, see CacheAdmission).
std::shared_ptr<const PreparedText> PrepareText(std::string_view utf8, FontId font, bool richText);
void ClearPreparedTextCache();

TextLayoutResult LayoutText(const PreparedText& text, float fontSize, const Rect& rect,
                            const TextLayoutSettings& settings);

// Width of the widest line without wrapping.
float PreferredTextWidth(const PreparedText& text, float fontSize);
// Height of the text wrapped at `width` (infinity: no wrapping).
float PreferredTextHeight(const PreparedText& text, float fontSize, float lineSpacing,
                          float width = std::numeric_limits<float>::infinity());
// The height of `lines` lines.
float TextBlockHeight(const FontMetrics& metrics, float fontSize, float lineSpacing, int lines);

}  // namespace eng
