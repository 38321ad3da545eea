/*
 * Turns UTF-8 text into positioned glyph runs in two steps. PrepareText parses the string, splits
 * it by font and shapes it into clusters measured in ems, independent of size and rect, and caches
 * texts that recur. LayoutText and the preferred-size functions then scale by a font size, break
 * the clusters into lines and stack these downwards, with y growing upwards. The line buffer and
 * the prepared cache are shared statics without locks, so calls must stay on one thread.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/CacheAdmission.h"

#include <algorithm>
#include <cmath>

#include <hb.h>

#include <unordered_map>

namespace eng {
namespace {

// Spaces allow a break after them and do not count towards a line's width when they trail. The
// no-break space U+00A0 is not listed, so it does neither.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

// Kana and CJK ideographs, after which a line may break because such text has no spaces between
// words. Hangul is outside these ranges, so Korean breaks at its spaces.
bool IsIdeograph(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

// Characters of no script in particular (spaces, digits, punctuation) and
// combining marks stay in the font of the run around them rather than split it.
bool FollowsRun(char32_t c) {
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  hb_script_t script = hb_unicode_script(uf, c);
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
         hb_unicode_general_category(uf, c) == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
}

// A half-open range of character indices into the whole text, not into the paragraph.
struct Segment {
  std::uint32_t start, end;
  FontId font;
};

// Splits [start, end) into runs of one font: the requested font where it has the
// glyph, else the first fallback that has it.
void SegmentByFont(const std::u32string& text, std::uint32_t start, std::uint32_t end, FontId font,
                   std::vector<Segment>& out) {
  FontLibrary& lib = FontLibrary::Instance();
  const std::vector<FontId>& fallbacks = lib.Fallbacks();
  FontId runFont = kNoFont;
  for (std::uint32_t i = start; i < end; ++i) {
    char32_t c = text[i];
    FontId pick = font;
    // Tested before the requested font, which usually has spaces and digits too and would
    // otherwise cut a fallback run at each of them. If no font has the glyph, the character stays
    // with the requested font.
    if (runFont != kNoFont && runFont != font && FollowsRun(c) && lib.HasGlyph(runFont, c)) {
      pick = runFont;
    } else if (!lib.HasGlyph(font, c)) {
      for (FontId f : fallbacks)
        if (f != font && lib.HasGlyph(f, c)) {
          pick = f;
          break;
        }
    }
    if (out.empty() || runFont != pick) {
      out.push_back(Segment{i, i + 1, pick});
    } else {
      out.back().end = i + 1;
    }
    runFont = pick;
  }
}

struct LineSpan {
  std::size_t firstCluster, endCluster;  // endCluster excluded
  float width;                           // without trailing spaces
};

// Line breaking runs several times per label (measure, fit, lay out); one buffer
// serves them all (main thread only, never held across calls).
std::vector<LineSpan>& LineScratch() {
  static std::vector<LineSpan> lines;
  return lines;
}

// Greedy line breaking of all clusters at `maxWidth` (in ems × size already applied).
void BreakLines(const PreparedText& t, float size, float maxWidth, std::vector<LineSpan>& lines) {
  lines.clear();
  const auto& cl = t.clusters;
  std::size_t n = cl.size();
  std::size_t lineStart = 0;
  // Example with six-unit clusters "aa bb" and maxWidth 27: the space at index 2 records a break
  // with width 12, the second b would reach 30, so the line is clusters 0 to 2 with width 12, and
  // the next starts at index 3.
  while (lineStart < n) {
    float width = 0.0f;        // up to the last non-space cluster
    float running = 0.0f;      // including trailing spaces
    // The value n means no break point has been seen on this line.
    std::size_t lastBreak = n;  // index of the cluster after which we may break
    float widthAtBreak = 0.0f;
    std::size_t i = lineStart;
    bool ended = false;
    for (; i < n; ++i) {
      const auto& c = cl[i];
      float adv = c.advance * size;
      if (c.hardBreak) {
        lines.push_back({lineStart, i + 1, width});
        lineStart = i + 1;
        ended = true;
        break;
      }
      // A space never overflows a line; it hangs past the edge. The test i > lineStart keeps at
      // least one cluster on each line, so a cluster wider than maxWidth cannot stall the loop.
      if (!c.space && running + adv > maxWidth && i > lineStart) {
        if (lastBreak != n) {
          lines.push_back({lineStart, lastBreak + 1, widthAtBreak});
          lineStart = lastBreak + 1;
        } else {
          // No break point on this line, so the word is split before the cluster that overflows.
          lines.push_back({lineStart, i, width});
          lineStart = i;
        }
        ended = true;
        break;
      }
      running += adv;
      if (!c.space) width = running;
      if (c.breakAfter) {
        lastBreak = i;
        widthAtBreak = width;
      }
    }
    if (!ended) {
      lines.push_back({lineStart, n, width});
      lineStart = n;
    }
  }
  // A final hard break opens an empty last line.
  if (n > 0 && cl[n - 1].hardBreak) lines.push_back({n, n, 0.0f});
}

float AlignX(TextAnchor a, const Rect& r, float w) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return r.x + (r.width - w) * 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return r.XMax() - w;
    default:
      return r.x;
  }
}

// Top edge of a text block of height h, where r.y is the bottom of the rect. With y 0, height 100
// and h 40, the middle anchors give 70 and the lower ones 40. A block taller than the rect sticks
// out equally on both sides when centred.
float BlockTop(TextAnchor a, const Rect& r, float h) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return r.y + (r.height + h) * 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return r.y + h;
    default:
      return r.YMax();
  }
}

// Drops lines from the end until the block fits. The small tolerance keeps rounding from dropping
// a line that fits exactly. The result can be 0 when not even one line fits.
int FittingLineCount(const PreparedText& t, float size, float lineSpacing, float height, int lines) {
  int kept = lines;
  while (kept > 0 && TextBlockHeight(t.metrics, size, lineSpacing, kept) > height + 1e-3f) --kept;
  return kept;
}

bool Fits(const PreparedText& t, float size, const Rect& rect, const TextLayoutSettings& s,
          std::vector<LineSpan>& lines) {
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  BreakLines(t, size, wrap ? rect.width : std::numeric_limits<float>::infinity(), lines);
  if (TextBlockHeight(t.metrics, size, s.lineSpacing, static_cast<int>(lines.size())) > rect.height + 1e-3f)
    return false;
  // Matters with wrapping too, since a single cluster can be wider than the rect. A word split
  // across lines still counts as fitting.
  for (auto& l : lines)
    if (l.width > rect.width + 1e-3f) return false;
  return true;
}

struct PreparedKey {
  FontId font;
  bool rich;
  std::string text;
  bool operator==(const PreparedKey& o) const { return font == o.font && rich == o.rich && text == o.text; }
};
struct PreparedKeyHash {
  std::size_t operator()(const PreparedKey& k) const {
    return std::hash<std::string>()(k.text) * 31u + static_cast<std::size_t>(k.font) * 2u + (k.rich ? 1u : 0u);
  }
};
using PreparedMap = std::unordered_map<PreparedKey, std::shared_ptr<const PreparedText>, PreparedKeyHash>;

// Whole prepared texts by string, two generations like the shaping cache, so a
// label cycling through values it showed before skips parsing and shaping.
struct PreparedCache {
  PreparedMap current, previous;
  // Reused as the lookup key so that its string buffer is not allocated anew on each call.
  PreparedKey scratch;
  std::size_t capacity = 512;
  std::size_t fontGeneration = 0;
  CacheAdmission admission;
};
PreparedCache& Prepared() {
  static PreparedCache c;
  return c;
}

std::shared_ptr<const PreparedText> BuildPrepared(std::string_view utf8, FontId font, bool richText);

}  // namespace

void ClearPreparedTextCache() {
  Prepared().current.clear();
  Prepared().previous.clear();
  Prepared().admission.Clear();
}

// The first line takes a full line height and each further one takes it times lineSpacing. With a
// line height of 12, spacing 1.5 and 3 lines: 12 + 2 * 18 = 48.
float TextBlockHeight(const FontMetrics& m, float size, float lineSpacing, int lines) {
  if (lines <= 0) return 0.0f;
  float lh = m.lineHeight / m.unitsPerEm * size;
  return lh + static_cast<float>(lines - 1) * lh * lineSpacing;
}

std::shared_ptr<const PreparedText> PrepareText(std::string_view utf8, FontId font, bool richText) {
  FontLibrary& lib = FontLibrary::Instance();
  // Done before the key is filled, so kNoFont and the default font share one entry.
  if (font == kNoFont) font = lib.DefaultFont();
  PreparedCache& cache = Prepared();
  // Entries hold glyph ids and metrics of the fonts as they were, so a new generation of the
  // library drops them all.
  if (cache.fontGeneration != lib.Generation()) {
    ClearPreparedTextCache();
    cache.fontGeneration = lib.Generation();
  }
  cache.scratch.font = font;
  cache.scratch.rich = richText;
  cache.scratch.text.assign(utf8);
  if (auto it = cache.current.find(cache.scratch); it != cache.current.end()) return it->second;
  // A hit in the older generation is copied into the current one, so texts still in use survive
  // the next rotation.
  if (auto it = cache.previous.find(cache.scratch); it != cache.previous.end()) {
    auto value = it->second;
    cache.current.emplace(cache.scratch, value);
    return value;
  }
  auto built = BuildPrepared(utf8, font, richText);
  // A text whose hash is not reported as seen before is returned without being cached, so strings
  // shown once do not push out recurring ones.
  if (!cache.admission.SeenBefore(PreparedKeyHash()(cache.scratch))) return built;
  if (cache.current.size() >= cache.capacity) {
    // When full, the current generation replaces the previous one, whose entries are dropped.
    // Callers that hold a shared pointer keep their text alive.
    cache.previous = std::move(cache.current);
    cache.current.clear();
  }
  cache.current.emplace(cache.scratch, built);
  return built;
}

namespace {

std::shared_ptr<const PreparedText> BuildPrepared(std::string_view utf8, FontId font, bool richText) {
  auto out = std::make_shared<PreparedText>();
  FontLibrary& lib = FontLibrary::Instance();
  out->font = font;
  // Line metrics come from the requested font alone, so fallback glyphs do not change the line
  // height.
  out->metrics = lib.Metrics(font);
  out->styled = ParseRichText(DecodeUtf8(utf8), richText);
  const std::u32string& text = out->styled.text;
  std::uint32_t n = static_cast<std::uint32_t>(text.size());
  out->glyphs.reserve(n);
  out->clusters.reserve(n);

  std::vector<Segment> segments;
  std::uint32_t p = 0;
  // One pass per paragraph. The test is p <= n so that text ending in a line break still reaches
  // the empty last paragraph; empty text leaves no clusters at all.
  while (p <= n) {
    std::uint32_t q = p;
    while (q < n && text[q] != U'\n' && text[q] != U'\r') ++q;
    segments.clear();
    SegmentByFont(text, p, q, font, segments);
    for (const Segment& seg : segments) {
      auto shaped = lib.Shape(seg.font, std::u32string_view(text).substr(seg.start, seg.end - seg.start));
      // Each font's own units per em are divided out, so fonts of different scales mix: 500 of
      // 1000 and 1024 of 2048 both become 0.5 em.
      float inv = 1.0f / lib.Metrics(seg.font).unitsPerEm;
      std::size_t g = 0;
      while (g < shaped->size()) {
        std::uint32_t cluster = (*shaped)[g].cluster;
        PreparedText::Cluster c{};
        c.charStart = seg.start + cluster;
        c.glyphStart = static_cast<std::uint32_t>(out->glyphs.size());
        std::size_t h = g;
        // Glyphs that share a cluster value stay together, so a line break cannot part a base
        // letter from its mark.
        for (; h < shaped->size() && (*shaped)[h].cluster == cluster; ++h) {
          const ShapedGlyph& sg = (*shaped)[h];
          out->glyphs.push_back({sg.glyphId, seg.font, seg.start + sg.cluster, sg.xAdvance * inv, sg.xOffset * inv,
                                 sg.yOffset * inv});
          c.advance += sg.xAdvance * inv;
        }
        // The end is the next cluster's start, or the segment's end for the last one, so a
        // ligature covers all its characters. Shaped clusters count from the segment's start,
        // hence the added offset.
        c.charEnd = h < shaped->size() ? seg.start + (*shaped)[h].cluster : seg.end;
        c.glyphEnd = static_cast<std::uint32_t>(out->glyphs.size());
        char32_t first = text[c.charStart];
        char32_t last = text[c.charEnd - 1];
        c.space = IsSpace(first);
        // Besides spaces, a line may break after a zero-width space, a hyphen or an ideograph.
        c.breakAfter = c.space || last == 0x200B || last == U'-' || IsIdeograph(last);
        out->clusters.push_back(c);
        g = h;
      }
    }
    if (q >= n) break;
    // "\r\n" is one line end.
    std::uint32_t breakEnd = (text[q] == U'\r' && q + 1 < n && text[q + 1] == U'\n') ? q + 2 : q + 1;
    PreparedText::Cluster br{};
    br.charStart = q;
    br.charEnd = breakEnd;
    br.glyphStart = br.glyphEnd = static_cast<std::uint32_t>(out->glyphs.size());
    // A line break is a cluster without glyphs or advance, which BreakLines ends a line on.
    br.hardBreak = true;
    out->clusters.push_back(br);
    p = breakEnd;
  }
  return out;
}

}  // namespace

TextLayoutResult LayoutText(const PreparedText& t, float fontSize, const Rect& rect, const TextLayoutSettings& s) {
  TextLayoutResult r;
  std::vector<LineSpan>& lines = LineScratch();
  float size = fontSize;
  if (s.bestFit) {
    // Keeps the range at 1 or above and in order: with minSize 20 and maxSize 12, only 12 is
    // tried.
    int lo = std::max(1, std::min(s.minSize, s.maxSize));
    int hi = std::max(lo, s.maxSize);
    int best = lo;
    // Binary search for the largest whole size that fits, ignoring fontSize. From 10 to 40 with 18
    // the largest that fits, it tries 25, 17, 21, 19 and 18. If nothing fits, best stays at the
    // smallest size.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (Fits(t, static_cast<float>(mid), rect, s, lines)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  r.fontSize = size;
  if (t.clusters.empty() || size <= 0.0f) return r;
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  // Needed even after best fit, because the shared buffer holds the lines of the last size tried,
  // which may not be the chosen one.
  BreakLines(t, size, wrap ? rect.width : std::numeric_limits<float>::infinity(), lines);

  int kept = static_cast<int>(lines.size());
  if (s.verticalOverflow == VerticalWrapMode::Truncate)
    kept = FittingLineCount(t, size, s.lineSpacing, rect.height, kept);
  r.truncated = kept < static_cast<int>(lines.size());

  const FontMetrics& m = t.metrics;
  float em = size / m.unitsPerEm;
  float lineHeight = m.lineHeight * em;
  float ascender = m.ascender * em;
  // The part of the line height beyond ascender and descender is split evenly above and below. The
  // descender is negative here: 12 - (9 + 2) leaves 0.5 above, so the first baseline lies 9.5
  // below the top.
  float gapAbove = (lineHeight - (m.ascender - m.descender) * em) * 0.5f;
  float blockHeight = TextBlockHeight(m, size, s.lineSpacing, kept);
  float top = BlockTop(s.alignment, rect, blockHeight);
  r.size.y = blockHeight;

  FontLibrary& lib = FontLibrary::Instance();
  r.lines.reserve(static_cast<std::size_t>(kept));
  // Kept across lines, so consecutive lines of the same font and style add to one run.
  GlyphRun* run = nullptr;
  std::uint16_t runStyle = 0;
  for (int li = 0; li < kept; ++li) {
    const LineSpan& span = lines[li];
    TextLine line;
    line.baseline = top - gapAbove - ascender - static_cast<float>(li) * lineHeight * s.lineSpacing;
    line.width = span.width;
    line.x = AlignX(s.alignment, rect, span.width);
    if (span.firstCluster < span.endCluster) {
      line.firstChar = t.clusters[span.firstCluster].charStart;
      line.endChar = t.clusters[span.endCluster - 1].charEnd;
    } else {
      // An empty span comes only from a final hard break; its line sits at the end of the text.
      line.firstChar = line.endChar = span.firstCluster < t.clusters.size()
                                          ? t.clusters[span.firstCluster].charStart
                                          : static_cast<std::uint32_t>(t.styled.text.size());
    }
    r.size.x = std::max(r.size.x, span.width);
    // Trailing spaces are not drawn.
    std::size_t drawEnd = span.endCluster;
    // Only drawing stops here; endChar still counts the spaces and the break.
    while (drawEnd > span.firstCluster && (t.clusters[drawEnd - 1].space || t.clusters[drawEnd - 1].hardBreak))
      --drawEnd;
    float pen = line.x;
    for (std::size_t ci = span.firstCluster; ci < drawEnd; ++ci) {
      const auto& c = t.clusters[ci];
      for (std::uint32_t gi = c.glyphStart; gi < c.glyphEnd; ++gi) {
        const auto& g = t.glyphs[gi];
        std::uint16_t style = t.styled.styleOfChar[g.charIndex];
        if (!run || run->font != g.font || runStyle != style) {
          const TextStyle& st = t.styled.styles[style];
          r.runs.push_back(GlyphRun{g.font, lib.FilePath(g.font), size, st.color, st.hasColor, st.bold, st.italic, {}});
          // Taken afresh after each push_back, which may move the runs in memory.
          run = &r.runs.back();
          runStyle = style;
        }
        run->glyphs.push_back(
            PlacedGlyph{g.glyphId, g.charIndex, {pen + g.xOffset * size, line.baseline + g.yOffset * size},
                        g.xAdvance * size});
        pen += g.xAdvance * size;
      }
    }
    r.lines.push_back(line);
  }
  return r;
}

// At infinite width only hard breaks end lines; trailing spaces are not counted.
float PreferredTextWidth(const PreparedText& t, float fontSize) {
  std::vector<LineSpan>& lines = LineScratch();
  BreakLines(t, fontSize, std::numeric_limits<float>::infinity(), lines);
  float w = 0.0f;
  for (auto& l : lines) w = std::max(w, l.width);
  return w;
}

// Empty text has height 0, but a lone line break counts as two lines.
float PreferredTextHeight(const PreparedText& t, float fontSize, float lineSpacing, float width) {
  if (t.clusters.empty()) return 0.0f;
  std::vector<LineSpan>& lines = LineScratch();
  BreakLines(t, fontSize, width, lines);
  return TextBlockHeight(t.metrics, fontSize, lineSpacing, static_cast<int>(lines.size()));
}

}  // namespace eng
