/*
 * Exercises the text pipeline in stages: colour strings and tags become styled characters,
 * PrepareText shapes them in a font, and LayoutText places the glyphs in a rect as lines and runs.
 * The early tests call the parsing and UTF-8 functions directly. The later ones go through a
 * fixture that resolves a Latin and a Thai font from one shared FontLibrary. Because that library
 * and its caches outlive a single test, a test that depends on cache contents clears them first,
 * and one that changes the cache capacity sets it again before ending.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/TextLayout.h"

namespace eng {
namespace {

TEST(UiColorTest, ParsesHexFormsAndNames) {
  struct Case {
    const char* text;
    bool ok;
    float r, g, b, a;
  };
  // Short forms double each digit, so the 8 in #0f08 becomes 0x88, which is 136 / 255. Without
  // alpha digits the colour is opaque. Five digits match no form, and "White" shows that a capital
  // letter does not stop a name from matching.
  const Case cases[] = {
      {"#FF0000", true, 1, 0, 0, 1},       {"#00ff0080", true, 0, 1, 0, 128 / 255.0f},
      {"#45FFD5", true, 0x45 / 255.0f, 1, 0xD5 / 255.0f, 1},
      {"#f00", true, 1, 0, 0, 1},          {"#0f08", true, 0, 1, 0, 0x88 / 255.0f},
      {"red", true, 1, 0, 0, 1},           {"White", true, 1, 1, 1, 1},
      {"#12345", false, 0, 0, 0, 0},       {"#GG0000", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},             {"chartreuse-ish", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto col = ParseUiColor(c.text);
    ASSERT_EQ(col.has_value(), c.ok) << c.text;
    // A rejected string has no colour to read, so the component checks below must be skipped.
    if (!c.ok) continue;
    EXPECT_NEAR(col->r, c.r, 1e-6) << c.text;
    EXPECT_NEAR(col->g, c.g, 1e-6) << c.text;
    EXPECT_NEAR(col->b, c.b, 1e-6) << c.text;
    EXPECT_NEAR(col->a, c.a, 1e-6) << c.text;
  }
}

// Drops the styles and keeps the characters, so results can be compared with ordinary UTF-8
// literals.
std::string Plain(const StyledText& s) { return EncodeUtf8(s.text); }

TEST(RichTextTest, StripsWellFormedTagsAndKeepsTheRest) {
  struct Case {
    const char* input;
    const char* plain;
  };
  const Case cases[] = {
      {"SPEED <color=#45FFD5>2.5s</color>", "SPEED 2.5s"},
      {"<color=#FF000080>half</color> red", "half red"},
      {"<color=\"#00FF00\">q</color>", "q"},
      {"<b>bold <i>both</i></b>", "bold both"},
      {"a < b > c", "a < b > c"},                     // not a tag
      {"</color>stray", "</color>stray"},             // closes nothing
      {"<color=#XYZ>bad</color>", "<color=#XYZ>bad</color>"},  // bad value, its closing tag closes nothing
      {"<size=20>big</size>", "<size=20>big</size>"},  // unknown tags stay
      {"<color=red>unclosed", "unclosed"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(ParseRichText(DecodeUtf8(c.input))), c.plain) << c.input;
  // With false as the second argument even well-formed tags stay in the text.
  EXPECT_EQ(Plain(ParseRichText(DecodeUtf8("<b>x</b>"), false)), "<b>x</b>");
}

// Colours nest like a stack: closing the inner blue tag brings back red for "d", and closing the
// outer one leaves "e" with no colour of its own.
TEST(RichTextTest, NestedColoursApplyPerCharacter) {
  StyledText s = ParseRichText(DecodeUtf8("a<color=#FF0000>b<color=#0000FF>c</color>d</color>e"));
  ASSERT_EQ(Plain(s), "abcde");
  // Styles are stored once in a table, and styleOfChar gives the table index for a character of
  // the stripped text, not of the tagged input.
  auto colorAt = [&](int i) { return s.styles[s.styleOfChar[i]].color; };
  EXPECT_FALSE(s.styles[s.styleOfChar[0]].hasColor);
  EXPECT_TRUE(s.styles[s.styleOfChar[1]].hasColor);
  EXPECT_TRUE((colorAt(1) == Color(1, 0, 0)));
  EXPECT_TRUE((colorAt(2) == Color(0, 0, 1)));
  EXPECT_TRUE((colorAt(3) == Color(1, 0, 0)));
  EXPECT_FALSE(s.styles[s.styleOfChar[4]].hasColor);
}

// Decoding does not fail on bad bytes. In these cases each offending byte yields its own U+FFFD,
// so two leftover bytes give two replacements.
TEST(Utf8Test, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xE0\xB8\xAA"), U"a\u0E2A");
  EXPECT_EQ(DecodeUtf8("\xFF"), U"\uFFFD");
  EXPECT_EQ(DecodeUtf8("x\xE0\xB8"), U"x\uFFFD\uFFFD");  // truncated sequence
  // C0 80 is a two-byte spelling of U+0000, which UTF-8 forbids, so it must not decode to a null
  // character.
  EXPECT_EQ(DecodeUtf8("\xC0\x80"), U"\uFFFD\uFFFD");     // overlong
  // Three-byte and four-byte sequences survive a round trip unchanged.
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("Gun \xE0\xB8\xAA \xF0\x9F\x99\x82")), "Gun \xE0\xB8\xAA \xF0\x9F\x99\x82");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // Must stay declared before the two font ids, since members are initialised in declaration order
  // and both initialisers use lib.
  FontLibrary& lib = FontLibrary::Instance();
  FontId latin = lib.Resolve("DejaVuSans");
  FontId thai = lib.Resolve("Fonts/Global/G_ThaiFont");

  // A default argument cannot name a non-static member, so kNoFont stands for the Latin font here.
  std::shared_ptr<const PreparedText> Prep(const char* s, FontId f = kNoFont, bool rich = true) {
    return PrepareText(s, f == kNoFont ? latin : f, rich);
  }
};

TEST_F(TextLayoutTest, FontNamesMapToPackageFilesAndUnknownNamesFallBack) {
  EXPECT_NE(latin, kNoFont);
  EXPECT_NE(thai, kNoFont);
  EXPECT_NE(latin, thai);
  EXPECT_NE(lib.FilePath(thai).find("Loma"), std::string::npos);
  // The asset-style path and the bare font name lead to the same id, so one font is not registered
  // under two ids.
  EXPECT_EQ(lib.Resolve("Loma"), thai);
  // The capture has to exist before the failing lookup in order to see its error.
  LogCapture log;
  EXPECT_EQ(lib.Resolve("Fonts/NoSuchFont"), lib.DefaultFont());
  EXPECT_TRUE(log.Contains("Fonts/NoSuchFont", LogType::Error));
  // The fallback tests rely on this difference: a Thai letter in Latin text has to come from
  // another font.
  EXPECT_FALSE(lib.HasGlyph(latin, U'\u0E2A'));
  EXPECT_TRUE(lib.HasGlyph(thai, U'\u0E2A'));
}

TEST_F(TextLayoutTest, PreferredWidthComesFromRealAdvancesAndIgnoresTags) {
  float plain = PreferredTextWidth(*Prep("SPEED 2.5s"), 20);
  float tagged = PreferredTextWidth(*Prep("SPEED <color=#45FFD5>2.5s</color>"), 20);
  // Loose bounds for ten characters at size 20: an average of 6 to 16 units each, which leaves
  // room for differences between font builds.
  EXPECT_GT(plain, 60.0f);
  EXPECT_LT(plain, 160.0f);
  EXPECT_FLOAT_EQ(plain, tagged);
  // Linear in size, and trailing spaces do not count.
  EXPECT_NEAR(PreferredTextWidth(*Prep("SPEED 2.5s"), 40), 2 * plain, 1e-3);
  EXPECT_FLOAT_EQ(PreferredTextWidth(*Prep("SPEED 2.5s   "), 20), plain);
  // Without rich text the tags are text and are measured.
  EXPECT_GT(PreferredTextWidth(*Prep("SPEED <color=#45FFD5>2.5s</color>", latin, false), 20), plain * 2);
  // The widest line of several.
  EXPECT_FLOAT_EQ(PreferredTextWidth(*Prep("ab\nSPEED 2.5s\nc"), 20), plain);
}

TEST_F(TextLayoutTest, ColourRunsFollowTags) {
  auto p = Prep("A <color=#FF0000>B</color> <color=#00FF0080>C</color>");
  TextLayoutResult r = LayoutText(*p, 20, Rect{0, 0, 400, 100}, {});
  // "A " white, "B" red, " " white, "C" translucent green.
  ASSERT_EQ(r.runs.size(), 4u);
  // hasColor is false for untagged text, which leaves its colour to whoever draws the run.
  EXPECT_FALSE(r.runs[0].hasColor);
  EXPECT_TRUE(r.runs[1].hasColor);
  EXPECT_TRUE((r.runs[1].color == Color(1, 0, 0)));
  EXPECT_TRUE((r.runs[3].color == Color(0, 1, 0, 128 / 255.0f)));
  EXPECT_EQ(r.runs[3].glyphs.size(), 1u);
  EXPECT_EQ(r.runs[1].fontFile, lib.FilePath(latin));
  EXPECT_FLOAT_EQ(r.runs[0].fontSize, 20);
  // Pen positions increase along the line.
  EXPECT_GT(r.runs[3].glyphs[0].position.x, r.runs[1].glyphs[0].position.x);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  auto p = Prep("one two three four");
  // The rect is one unit wider than "one two", so rounding cannot push "two" down, while "three"
  // still does not fit beside it.
  float wOne = PreferredTextWidth(*Prep("one two"), 20);
  TextLayoutSettings s;
  // The rects in this test have zero height, so lines must be allowed to run past the bottom
  // instead of being cut.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayoutResult r = LayoutText(*p, 20, Rect{0, 0, wOne + 1, 0}, s);
  ASSERT_EQ(r.lines.size(), 3u);  // "one two" / "three" / "four"
  EXPECT_FLOAT_EQ(r.lines[0].width, wOne);
  const auto& text = p->styled.text;
  // A line covers firstChar up to but not including endChar. The space at the break stays in that
  // range, although the measured width leaves it out.
  EXPECT_EQ(EncodeUtf8(text.substr(r.lines[1].firstChar, r.lines[1].endChar - r.lines[1].firstChar)), "three ");
  // The y axis points up, so later lines have smaller baselines.
  EXPECT_LT(r.lines[1].baseline, r.lines[0].baseline);

  // A word longer than the line breaks between characters; no line is empty.
  TextLayoutResult w = LayoutText(*Prep("abcdefghij"), 20, Rect{0, 0, 30, 0}, s);
  EXPECT_GT(w.lines.size(), 2u);
  for (auto& l : w.lines) EXPECT_GT(l.endChar, l.firstChar);

  // Overflow mode never wraps; explicit new lines still break.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText(*p, 20, Rect{0, 0, 10, 0}, s).lines.size(), 1u);
  // CR LF counts as one break, and the final newline opens an empty fourth line.
  EXPECT_EQ(LayoutText(*Prep("a\nb\r\nc\n"), 20, Rect{0, 0, 10, 0}, s).lines.size(), 4u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  auto p = Prep("Hi");
  float w = PreferredTextWidth(*p, 20);
  // The last argument is the number of lines, here one.
  float h = TextBlockHeight(p->metrics, 20, 1, 1);
  // The rect is centred on the origin, spanning -100 to 100 across and -50 to 50 upwards. Centred
  // text therefore starts at -w / 2 with its top at h / 2.
  Rect rect{-100, -50, 200, 100};
  struct Case {
    TextAnchor a;
    float x;
    // Top edge of the text block; the expected baseline is worked out from it in the loop.
    float top;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, -100, 50},          {TextAnchor::MiddleCenter, -w / 2, h / 2},
      {TextAnchor::LowerRight, 100 - w, -50 + h}, {TextAnchor::UpperCenter, -w / 2, 50},
  };
  for (const Case& c : cases) {
    TextLayoutSettings s;
    s.alignment = c.a;
    TextLayoutResult r = LayoutText(*p, 20, rect, s);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NEAR(r.lines[0].x, c.x, 1e-3) << static_cast<int>(c.a);
    // Converts font units to layout units: an ascender of 900 in a 1000-unit em would put the
    // baseline 18 below the top at size 20.
    float ascender = p->metrics.ascender / p->metrics.unitsPerEm * 20;
    EXPECT_NEAR(r.lines[0].baseline, c.top - ascender, 1e-3) << static_cast<int>(c.a);
  }
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitAndBestFitShrinks) {
  auto p = Prep("one\ntwo\nthree");
  float oneLine = TextBlockHeight(p->metrics, 20, 1, 1);
  TextLayoutSettings s;
  // Two and a half line heights hold two lines, and the third is dropped whole, not clipped.
  TextLayoutResult r = LayoutText(*p, 20, Rect{0, 0, 300, oneLine * 2.5f}, s);
  EXPECT_EQ(r.lines.size(), 2u);
  EXPECT_TRUE(r.truncated);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText(*p, 20, Rect{0, 0, 300, oneLine * 2.5f}, s).lines.size(), 3u);

  // Vertical overflow is still on from above, yet best fit must respect the box height.
  s.bestFit = true;
  s.minSize = 5;
  s.maxSize = 40;
  Rect box{0, 0, 300, oneLine * 1.5f};  // three lines at 20 do not fit
  TextLayoutResult fit = LayoutText(*p, 20, box, s);
  EXPECT_LT(fit.fontSize, 20);
  EXPECT_GE(fit.fontSize, 5);
  EXPECT_EQ(fit.lines.size(), 3u);
  EXPECT_LE(fit.size.y, box.height + 1e-3);
  // One size larger would not fit.
  EXPECT_GT(TextBlockHeight(p->metrics, fit.fontSize + 1, 1, 3), box.height);
}

TEST_F(TextLayoutTest, ThaiShapesWithTheThaiFontAndFallsBackFromLatin) {
  const char* hello = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";  // สวัสดี
  TextLayoutResult direct = LayoutText(*Prep(hello, thai), 20, Rect{0, 0, 400, 100}, {});
  ASSERT_EQ(direct.runs.size(), 1u);
  EXPECT_EQ(direct.runs[0].font, thai);
  for (auto& g : direct.runs[0].glyphs) EXPECT_NE(g.glyphId, 0u);  // no missing glyphs
  // Marks take no advance: fewer advancing glyphs than code points.
  int advancing = 0;
  // Each comparison adds 0 or 1. The word has six code points, two of them vowel marks drawn over
  // a consonant, which leaves four that move the pen.
  for (auto& g : direct.runs[0].glyphs) advancing += g.advance > 0;
  EXPECT_EQ(advancing, 4);

  // The same text in a Latin label uses the Thai fallback; Latin stays in its font.
  std::string mixed = std::string("Hi ") + hello;
  TextLayoutResult fb = LayoutText(*Prep(mixed.c_str(), latin), 20, Rect{0, 0, 400, 100}, {});
  // There is no markup here, so the split comes from the change of font alone; the space stays in
  // the Latin run.
  ASSERT_EQ(fb.runs.size(), 2u);
  EXPECT_EQ(fb.runs[0].font, latin);
  EXPECT_EQ(fb.runs[1].font, thai);
  for (auto& run : fb.runs)
    for (auto& g : run.glyphs) EXPECT_NE(g.glyphId, 0u);
}

TEST_F(TextLayoutTest, HangulInALatinLabelComesFromTheKoreanFallback) {
  const char* agree = "OK \xEB\x8F\x99\xEC\x9D\x98 \xED\x95\xA9\xEB\x8B\x88\xEB\x8B\xA4";  // OK 동의 합니다
  TextLayoutResult r = LayoutText(*Prep(agree, latin), 20, Rect{0, 0, 400, 100}, {});
  // The exact count is left open, since the space between the two Korean words could come from
  // either font.
  ASSERT_GE(r.runs.size(), 2u);
  EXPECT_EQ(r.runs[0].font, latin);
  // The text ends in Hangul, so the last run must carry the fallback font.
  FontId korean = r.runs.back().font;
  EXPECT_NE(lib.FilePath(korean).find("Nanum"), std::string::npos);
  EXPECT_TRUE(lib.HasGlyph(korean, U'\uB3D9'));
  for (auto& run : r.runs)
    for (auto& g : run.glyphs) EXPECT_NE(g.glyphId, 0u);  // no tofu
}

TEST_F(TextLayoutTest, CachesServeRepeatedStrings) {
  // Earlier tests fill both caches, so they are emptied to make the first Prep below a true first
  // sighting.
  lib.ClearShapeCache();
  ClearPreparedTextCache();
  Prep("Score 1234");  // seen once: not kept yet
  auto kept = Prep("Score 1234");
  auto before = lib.ShapeCacheStats();
  // Compares pointers, not contents. Because kept holds the object alive, a newly built one could
  // not share its address.
  EXPECT_EQ(Prep("Score 1234"), kept);  // the whole prepared text is reused
  EXPECT_NE(Prep("Score 1234", latin, false), kept);  // other settings, other entry
  EXPECT_EQ(lib.ShapeCacheStats().misses, before.misses);  // ... with the same shaping
  // The same words under other markup reuse their shaping.
  Prep("<b>Score 1234</b>");
  auto after = lib.ShapeCacheStats();
  EXPECT_EQ(after.misses, before.misses);
  // The tagged string is a different prepared text, so it has to be built, and the rise in hits
  // shows it asked the shape cache for the words.
  EXPECT_GT(after.hits, before.hits);
  // A tiny capacity still gives correct results.
  lib.SetShapeCacheCapacity(1);
  ClearPreparedTextCache();
  float a = PreferredTextWidth(*Prep("alpha"), 10);
  // Dropping the prepared texts forces the next Prep back to the shape cache, where "beta" and
  // "gamma" compete with "alpha" for the tiny space. The width must come out the same either way.
  ClearPreparedTextCache();
  Prep("beta");
  Prep("gamma");
  ClearPreparedTextCache();
  EXPECT_FLOAT_EQ(PreferredTextWidth(*Prep("alpha"), 10), a);
  // Later tests share this library. The checks above are EXPECT, not ASSERT, so a failure still
  // reaches this line.
  lib.SetShapeCacheCapacity(1024);
}

TEST_F(TextLayoutTest, RendersGlyphBitmaps) {
  TextLayoutResult r = LayoutText(*Prep("A"), 20, Rect{0, 0, 100, 100}, {});
  ASSERT_EQ(r.runs.size(), 1u);
  GlyphBitmap bm;
  // Rendering takes the font and glyph id from the run, because a glyph id has meaning only within
  // its own font.
  ASSERT_TRUE(lib.RenderGlyph(r.runs[0].font, r.runs[0].glyphs[0].glyphId, 32, bm));
  EXPECT_GT(bm.width, 10);
  EXPECT_GT(bm.height, 10);
  // One value per pixel, with no padding at the ends of rows.
  EXPECT_EQ(bm.pixels.size(), static_cast<std::size_t>(bm.width * bm.height));
  int ink = 0;
  // Counts strongly covered pixels, so a blank bitmap of the right size would fail.
  for (auto px : bm.pixels) ink += px > 128;
  EXPECT_GT(ink, 20);
  // A size of zero must be refused.
  EXPECT_FALSE(lib.RenderGlyph(r.runs[0].font, 1, 0, bm));
}

}  // namespace
}  // namespace eng
