/*
 * Turns font names or paths into small integer font ids, shapes text with HarfBuzz and draws
 * single glyphs with FreeType. A name goes through Resolve to an id; Shape turns a run of UTF-32
 * text into glyph ids and positions in font units, and RenderGlyph takes such a glyph id with a
 * pixel size and fills a bitmap. Fonts load on first use and stay loaded until Reset or
 * destruction, which make earlier ids meaningless. Shape works in one shared scratch key and one
 * shared buffer, so two calls must not overlap. The UTF-8 conversions at the end keep no state and
 * replace bad input with U+FFFD.
 */
#include "platform/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"
#include "platform/ui/CacheAdmission.h"

namespace eng {
namespace {

// Where the system font packages put the files; the first that exists wins.
const std::vector<std::string> kDejaVuFiles = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const std::vector<std::string> kDejaVuBoldFiles = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const std::vector<std::string> kLomaFiles = {"/usr/share/fonts/truetype/tlwg/Loma.ttf",
                                             "/usr/share/fonts/opentype/tlwg/Loma.otf"};
const std::vector<std::string> kLomaBoldFiles = {"/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf",
                                                 "/usr/share/fonts/opentype/tlwg/Loma-Bold.otf"};
const std::vector<std::string> kNanumFiles = {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};
const std::vector<std::string> kNanumBoldFiles = {"/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"};

// With no file present it still returns the first path, so a later load fails with a real path in
// its log message. The list must not be empty.
std::string FirstExisting(const std::vector<std::string>& files) {
  for (auto& f : files)
    if (fs::Exists(f)) return f;
  return files.front();
}

// One font file opened twice: the FreeType face gives metrics, glyph lookup and bitmaps, the
// HarfBuzz font gives shaping. Neither depends on the other's lifetime.
struct LoadedFont {
  std::string file;
  FT_Face face = nullptr;
  hb_font_t* hbFont = nullptr;
  FontMetrics metrics;
  // The size last set on the face, 0 before the first glyph is drawn. Only RenderGlyph uses it;
  // shaping works in font units and needs no size.
  int currentPixelSize = 0;
};

// Holds no pixel size, because shaped positions are in font units: one cached run serves text of
// any size.
struct ShapeKey {
  FontId font;
  std::u32string text;
  bool operator==(const ShapeKey& o) const { return font == o.font && text == o.text; }
};
struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& k) const {
    return std::hash<std::u32string>()(k.text) * 31u + static_cast<std::size_t>(k.font);
  }
};
using ShapeMap = std::unordered_map<ShapeKey, std::shared_ptr<const ShapedText>, ShapeKeyHash>;

}  // namespace

// The state behind the library, replaced as a whole by Reset. A FontId is an index into fonts,
// which only grows, so an id stays good for the lifetime of this object.
struct FontLibrary::Impl {
  FT_Library ft = nullptr;
  std::vector<std::unique_ptr<LoadedFont>> fonts;
  // Keyed by the path exactly as given, so names that map to the same path share one font and one
  // id.
  std::map<std::string, FontId, std::less<>> byFile;
  // The transparent comparator lets Resolve look up a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> names;
  // Names already logged as unknown, so text that asks for the same one again does not flood the
  // log.
  std::set<std::string, std::less<>> reportedUnknown;
  std::set<std::pair<FontId, std::uint32_t>> reportedRenderFailures;
  FontId defaultFont = kNoFont;
  bool defaultTried = false;
  std::vector<FontId> fallbacks;
  bool fallbacksBuilt = false;

  // Two generations: lookups hit the current one, then promote from the previous;
  // when the current one fills up it becomes the previous and the old previous goes.
  ShapeMap current;
  ShapeMap previous;
  std::size_t capacity = 1024;
  // Reused for each lookup: its string keeps its storage, so a cache hit seldom has to allocate
  // just to build the key.
  ShapeKey scratch;
  CacheAdmission admission;
  hb_buffer_t* buffer = nullptr;
  CacheStats stats;

  // If FreeType fails to start, ft stays null and LoadFile refuses each file. No id is ever valid
  // then, so Shape gives empty runs and RenderGlyph returns false instead of crashing.
  Impl() {
    if (FT_Init_FreeType(&ft) != 0) {
      LogError("FreeType could not be initialised: no text can be measured or drawn");
      ft = nullptr;
    }
    buffer = hb_buffer_create();
    InstallDefaultNames();
  }

  ~Impl() { FreeAll(); }

  // Only picks paths; no font is opened until a name is looked up. Several names share a path and
  // therefore end up with the same id.
  void InstallDefaultNames() {
    std::string dejavu = FirstExisting(kDejaVuFiles);
    std::string dejavuBold = FirstExisting(kDejaVuBoldFiles);
    std::string loma = FirstExisting(kLomaFiles);
    std::string lomaBold = FirstExisting(kLomaBoldFiles);
    std::string nanum = FirstExisting(kNanumFiles);
    std::string nanumBold = FirstExisting(kNanumBoldFiles);
    names = {
        {"Default", dejavu},
        {"DejaVuSans", dejavu},
        {"DejaVu Sans", dejavu},
        {"DejaVuSans-Bold", dejavuBold},
        {"Loma", loma},
        {"Loma-Bold", lomaBold},
        {"Thai", loma},
        {"NanumGothic", nanum},
        {"NanumGothic-Bold", nanumBold},
        {"Korean", nanum},
        {"Fonts/Global/G_Font", dejavu},
        {"Fonts/Global/G_ThaiFont", loma},
    };
  }

  // Faces belong to the FreeType library object, so they are released before it. The pointers are
  // nulled so that a second call would do nothing.
  void FreeAll() {
    current.clear();
    previous.clear();
    for (auto& f : fonts) {
      if (f->hbFont) hb_font_destroy(f->hbFont);
      if (f->face) FT_Done_Face(f->face);
    }
    fonts.clear();
    byFile.clear();
    if (buffer) hb_buffer_destroy(buffer);
    buffer = nullptr;
    if (ft) FT_Done_FreeType(ft);
    ft = nullptr;
  }

  // Returns the id for a file, opening it on the first request. A failure is logged but not
  // remembered, so asking again tries the file again and logs again; callers that may repeat need
  // their own guard. Only the first face of a collection file is used.
  FontId LoadFile(const std::string& file) {
    if (auto it = byFile.find(file); it != byFile.end()) return it->second;
    if (!ft) return kNoFont;
    // FreeType and HarfBuzz both map the file read-only (shared with every other
    // process using it): only the pages of the glyphs and tables used are
    // resident, not the whole of a large fallback font.
    auto font = std::make_unique<LoadedFont>();
    font->file = file;
    if (FT_Error error = FT_New_Face(ft, file.c_str(), 0, &font->face); error != 0) {
      font->face = nullptr;
      LogError(error == FT_Err_Cannot_Open_Resource ? "font file '" + file + "' cannot be read"
                                                    : "font file '" + file + "' is not a font FreeType can read");
      return kNoFont;
    }
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, 0);
    font->hbFont = hb_font_create(hbFace);
    // HarfBuzz counts references: the font keeps the face and the face keeps the blob, so these
    // calls drop only the local references.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    FT_Face f = font->face;
    // A font that gives no em size gets 1000, so that code dividing by unitsPerEm never meets
    // zero.
    float upem = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    // With the scale equal to the em size, HarfBuzz reports positions in font units. With 2048
    // units per em, an advance of 1024 is half an em, which is 16 px at a size of 32 px.
    hb_font_set_scale(font->hbFont, static_cast<int>(upem), static_cast<int>(upem));
    font->metrics.unitsPerEm = upem;
    font->metrics.ascender = static_cast<float>(f->ascender);
    font->metrics.descender = static_cast<float>(f->descender);
    // The descender is negative below the baseline, so subtracting it adds its depth: 800 and -200
    // give a line height of 1000.
    font->metrics.lineHeight = f->height > 0 ? static_cast<float>(f->height)
                                             : font->metrics.ascender - font->metrics.descender;
    // The id is the index the font is about to get, so it must be taken before the push.
    FontId id = static_cast<FontId>(fonts.size());
    fonts.push_back(std::move(font));
    byFile[file] = id;
    return id;
  }

  // The flag is set before loading, so a missing default font is tried and logged once and not on
  // each call. Mapping "Default" to another file after the first call does not change the result.
  FontId Default() {
    if (!defaultTried) {
      defaultTried = true;
      defaultFont = LoadFile(names["Default"]);
      if (defaultFont == kNoFont) LogError("the default UI font '" + names["Default"] + "' is missing");
    }
    return defaultFont;
  }

  // An id kept from before a Reset can pass this test and yet mean another font; callers compare
  // generations to notice that.
  bool Valid(FontId id) const { return id >= 0 && static_cast<std::size_t>(id) < fonts.size(); }
};

FontLibrary& FontLibrary::Instance() {
  return ServiceInstance<FontLibrary>("FontLibrary", [] { return new FontLibrary(); });
}

namespace {
// Generations count across libraries, so a cache keyed by FontId never mistakes a
// fresh library (after ResetServices) for the one it was filled from.
std::atomic<std::size_t> g_lastGeneration{0};
}  // namespace

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()), generation_(++g_lastGeneration) {}
FontLibrary::~FontLibrary() = default;

// Reloads nothing: ids, name mappings, fallbacks and cached runs all go, and the new generation
// tells holders of old ids to resolve their names again.
void FontLibrary::Reset() {
  impl_ = std::make_unique<Impl>();
  generation_ = ++g_lastGeneration;
}

// Affects later lookups only. Ids already handed out keep their file, and a fallback list already
// built stays as it is.
void FontLibrary::MapName(const std::string& name, const std::string& file) { impl_->names[name] = file; }

FontId FontLibrary::DefaultFont() { return impl_->Default(); }

// Tries the mapped names first, then a resource path, then an absolute file path, and ends at the
// default font. The result is kNoFont only when the default cannot be loaded either.
FontId FontLibrary::Resolve(std::string_view nameOrPath) {
  auto& m = *impl_;
  if (nameOrPath.empty()) return m.Default();
  if (auto it = m.names.find(nameOrPath); it != m.names.end()) {
    FontId id = m.LoadFile(it->second);
    return id == kNoFont ? m.Default() : id;
  }
  std::string name(nameOrPath);
  std::optional<std::string> file = ResolveResourcePath(name, {".ttf", ".otf", ".ttc"});
  // Reading the first character is fine because an empty name has already returned above.
  if (!file && name.front() == '/' && fs::Exists(name)) file = name;
  // A file that was found but does not load falls through to the default; LoadFile has already
  // logged why, so it is not reported as unknown.
  if (file) {
    FontId id = m.LoadFile(*file);
    if (id != kNoFont) return id;
  } else if (m.reportedUnknown.insert(name).second) {
    LogError("font '" + name + "' is neither a known font name nor a font file; using the default font");
  }
  return m.Default();
}

// Built once, in the order listed, leaving out fonts that fail to load. Names mapped to the same
// file yield the same id, which is added once. The reference is good until Reset.
const std::vector<FontId>& FontLibrary::Fallbacks() {
  auto& m = *impl_;
  if (!m.fallbacksBuilt) {
    m.fallbacksBuilt = true;
    for (const char* name : {"Default", "Loma", "NanumGothic"}) {
      FontId id = m.LoadFile(m.names[name]);
      if (id != kNoFont && std::find(m.fallbacks.begin(), m.fallbacks.end(), id) == m.fallbacks.end())
        m.fallbacks.push_back(id);
    }
  }
  return m.fallbacks;
}

const std::string& FontLibrary::FilePath(FontId font) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  return impl_->Valid(font) ? impl_->fonts[font]->file : empty;
}

FontMetrics FontLibrary::Metrics(FontId font) const {
  return impl_->Valid(font) ? impl_->fonts[font]->metrics : FontMetrics{};
}

// FreeType returns index 0, the missing-glyph slot, for a character the font does not map.
bool FontLibrary::HasGlyph(FontId font, char32_t codePoint) const {
  return impl_->Valid(font) && FT_Get_Char_Index(impl_->fonts[font]->face, codePoint) != 0;
}

// Looks in the current generation, then the previous one, and shapes only when both miss. The
// result is shared and constant, so a caller may keep it after the cache has dropped it. An
// invalid font gives an empty run, not null, and does not count in the statistics.
std::shared_ptr<const ShapedText> FontLibrary::Shape(FontId font, std::u32string_view text) {
  auto& m = *impl_;
  if (!m.Valid(font)) return std::make_shared<const ShapedText>();
  m.scratch.font = font;
  m.scratch.text.assign(text.begin(), text.end());
  if (auto it = m.current.find(m.scratch); it != m.current.end()) {
    ++m.stats.hits;
    return it->second;
  }
  if (auto it = m.previous.find(m.scratch); it != m.previous.end()) {
    ++m.stats.hits;
    auto value = it->second;
    m.current.emplace(m.scratch, value);
    return value;
  }
  ++m.stats.misses;
  hb_buffer_t* buf = m.buffer;
  hb_buffer_clear_contents(buf);
  hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  // Fills in script and language from the text. It guesses a direction too, so the override has to
  // come after it.
  hb_buffer_guess_segment_properties(buf);
  // Right-to-left scripts are not laid out; shaping them left to right keeps the
  // clusters in text order for the line breaker.
  hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
  hb_shape(m.fonts[font]->hbFont, buf, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  auto shaped = std::make_shared<ShapedText>();
  shaped->reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, HarfBuzz's codepoint field holds a glyph index in this font, not a character;
    // it is what RenderGlyph expects. The cluster is the index in text of the character the glyph
    // came from.
    shaped->push_back(ShapedGlyph{info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance),
                                  static_cast<float>(pos[i].x_offset), static_cast<float>(pos[i].y_offset)});
  }
  std::shared_ptr<const ShapedText> result = std::move(shaped);
  // A run whose hash the admission filter does not report as seen is returned without being
  // stored, so its next request shapes it again.
  if (!m.admission.SeenBefore(ShapeKeyHash()(m.scratch))) return result;
  // With the default capacity, a store that finds 1024 runs in current moves them to previous,
  // dropping what was there, and starts current again with this one run. The clear is needed
  // because a moved-from map has unspecified contents.
  if (m.current.size() >= m.capacity) {
    m.previous = std::move(m.current);
    m.current.clear();
  }
  m.current.emplace(m.scratch, result);
  return result;
}

// Takes a glyph index, not a character. The output is emptied first, so a false return leaves no
// old pixels behind. A glyph without ink, such as a space, succeeds with an empty bitmap.
bool FontLibrary::RenderGlyph(FontId font, std::uint32_t glyphId, int pixelSize, GlyphBitmap& out) {
  auto& m = *impl_;
  out = GlyphBitmap{};
  if (!m.Valid(font) || pixelSize <= 0) return false;
  LoadedFont& f = *m.fonts[font];
  bool ok = true;
  // The size is state of the shared face, so it is set again only when it differs from the last
  // one. Width 0 tells FreeType to use the height for both.
  if (f.currentPixelSize != pixelSize) {
    ok = FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    if (ok) f.currentPixelSize = pixelSize;
  }
  ok = ok && FT_Load_Glyph(f.face, glyphId, FT_LOAD_DEFAULT) == 0 &&
       FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  if (!ok) {
    // Keyed by font and glyph without the size, so a glyph that fails at several sizes is logged
    // for the first one only.
    if (m.reportedRenderFailures.insert({font, glyphId}).second)
      LogError("font '" + f.file + "': glyph " + std::to_string(glyphId) + " cannot be rendered at " +
               std::to_string(pixelSize) + " px");
    return false;
  }
  // This bitmap belongs to the face's glyph slot and the next load overwrites it, hence the copy
  // into out.
  const FT_Bitmap& bm = f.face->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = f.face->glyph->bitmap_left;
  out.top = f.face->glyph->bitmap_top;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Source rows are pitch bytes apart and may be padded, while out is packed. With width 5 and
    // pitch 8, row 2 is read from byte 16 and written at pixel 10.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return true;
}

FontLibrary::CacheStats FontLibrary::ShapeCacheStats() const {
  CacheStats s = impl_->stats;
  s.entries = impl_->current.size() + impl_->previous.size();
  return s;
}

// The limit is for one generation, not for both together, and is checked only when a run is
// stored, so lowering it frees nothing at once. The minimum of 1 keeps an empty map from counting
// as full.
void FontLibrary::SetShapeCacheCapacity(std::size_t entries) { impl_->capacity = std::max<std::size_t>(entries, 1); }

// Clears the admission filter too, so earlier runs must qualify for storing again. Fonts, ids and
// the capacity stay, and runs that callers hold remain valid.
void FontLibrary::ClearShapeCache() {
  impl_->current.clear();
  impl_->previous.clear();
  impl_->admission.Clear();
  impl_->stats = {};
}

// Never fails: a byte that does not start a valid sequence becomes one U+FFFD and decoding resumes
// at the next byte. Each step consumes at least one byte and adds one character, so the reserved
// size is enough.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // The lead byte gives the top bits and each following byte adds six: C3 A9 starts as 3, then
      // 3 * 64 + 0x29 = 0xE9.
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The sequence would run past the end. Only the lead byte is replaced; the bytes after it are
    // then judged on their own.
    if (i + extra >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest value that needs each number of extra bytes; anything lower is an overlong
    // form. C0 80 decodes to 0, below 0x80, so it is refused and its two bytes give two U+FFFD.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The inverse of DecodeUtf8 for valid text. The reserve covers one byte per character, so text
// beyond ASCII may grow the string.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they are replaced before the
    // length is chosen.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // Splits the value into 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace eng
