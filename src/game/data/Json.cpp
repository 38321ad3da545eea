/*
 * Writes and reads JSON text by hand, without building a document tree. The writer formats
 * straight into a string that it enlarges ahead of need, and inserts commas as values are added.
 * The reader walks the input with one position, p_, and keeps the first error; its calls return
 * false on failure, so callers can stop at once. Numbers are first checked and returned as text,
 * then converted by the JsonNumberTo functions, which apply the target's limits. IsValidUtf8
 * stands apart and checks raw bytes before they are treated as text.
 */
#include "game/data/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace game_data {
namespace {

// Bounds the recursion of SkipValueAt, so deeply nested input gives an error instead of exhausting
// the stack.
constexpr int kMaxDepth = 64;


// Splits the code point into 6-bit groups behind a lead byte: 0x20AC becomes E2 82 AC. Surrogates
// are not checked here; ParseEscapedString replaces lone ones before calling.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

void JsonWriter::Grow(std::size_t n) {
  // Taken before the resize, which can move the buffer; Rebase then continues from the same
  // offset. Doubling keeps repeated growth cheap: size 1000 with 990 used and 50 wanted becomes
  // 2000.
  std::size_t used = Used();
  out_.resize(std::max(out_.size() * 2, used + n + 256));
  Rebase(used);
}

char* WriteJsonString(char* p, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  *p++ = '"';
  for (char ch : utf8) {
    auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays UTF-8.
    if (c >= 0x20 && c != '"' && c != '\\') {
      *p++ = ch;
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\n': *p++ = 'n'; break;
      case '\r': *p++ = 'r'; break;
      case '\t': *p++ = 't'; break;
      case '\b': *p++ = 'b'; break;
      case '\f': *p++ = 'f'; break;
      default:
        std::memcpy(p, "u00", 3);
        p += 3;
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
    }
  }
  *p++ = '"';
  return p;
}

char* WriteJsonReal(char* p, float value) {
  // JSON has no form for NaN or infinity, so they are stored as zero.
  if (!std::isfinite(value)) {
    std::memcpy(p, "0.0", 3);
    return p + 3;
  }
  char* end = std::to_chars(p, p + 32, value).ptr;  // 32 bytes hold the shortest form of any float
  // Keeps whole values recognisable as reals: 3 is written as 3.0, while 1e+20 already has an
  // exponent and stays.
  if (std::find_if(p, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
    std::memcpy(end, ".0", 2);
    end += 2;
  }
  return end;
}

void JsonWriter::WriteString(std::string_view utf8, bool separate) {
  // The extra byte is for the comma.
  char* p = Reserve(MaxJsonStringSize(utf8.size()) + 1);
  if (separate && NeedsComma(p)) *p++ = ',';
  Commit(WriteJsonString(p, utf8));
}

void JsonWriter::Key(std::string_view key) {
  // A key follows '{' or a value, never '[' or ':'.
  WriteString(key, true);
  char* p = Reserve(1);
  *p++ = ':';
  Commit(p);
}

void JsonWriter::Real(float value) {
  char* p = Reserve(kMaxJsonRealSize + 1);
  if (NeedsComma(p)) *p++ = ',';
  Commit(WriteJsonReal(p, value));
}

void JsonWriter::String(std::string_view utf8) { WriteString(utf8, true); }

void AppendReal(std::string& out, float value) {
  // Its own writer, so text already in `out` cannot add a separator.
  std::string text;
  {
    // The block ends the writer before `text` is read, since Grow can leave the string longer than
    // what was written.
    JsonWriter w(text);
    w.Real(value);
  }
  out += text;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  JsonWriter w(out);
  w.WriteStringAt(utf8);
}

// ---------------------------------------------------------------------------
// UTF-8

bool IsValidUtf8(std::string_view bytes) {
  // Besides broken sequences, this refuses overlong forms, surrogates and values above 0x10FFFF.
  // Empty input is valid.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Plain ASCII many bytes at a time: the usual content of a record.
#ifdef __SSE2__
    if (end - p >= 64) {
      auto load = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)); };
      __m128i any = _mm_or_si128(_mm_or_si128(load(0), load(1)), _mm_or_si128(load(2), load(3)));
      // The mask collects the top bit of each ORed byte; zero means that none of the 64 bytes is
      // above 0x7F.
      if (_mm_movemask_epi8(any) == 0) {
        p += 64;
        continue;
      }
    }
#endif
    if (end - p >= 32) {
      uint64_t b[4];
      std::memcpy(b, p, 32);
      // The same test on 32 bytes. When a block holds a non-ASCII byte, the smaller steps below
      // take over, and the loop tries big blocks again after it.
      if (((b[0] | b[1] | b[2] | b[3]) & 0x8080808080808080ull) == 0) {
        p += 32;
        continue;
      }
    }
    if (end - p >= 8) {
      uint64_t block;
      std::memcpy(&block, p, 8);
      if ((block & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    uint32_t min;
    uint32_t cp;
    // The lead byte gives the number of continuation bytes, the smallest value allowed for that
    // length and the first bits. For C3 A9: extra 1, cp 3, then (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      // A continuation byte without a lead, or F8 and above.
      return false;
    }
    // The sequence takes extra + 1 bytes, so having just `extra` left means it is cut off.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The minimum catches overlong forms: C0 AF decodes to 0x2F, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Reading

bool JsonReader::Fail(std::string_view what) {
  // Later failures while the callers unwind must not replace the first, most precise message. The
  // offset comes from p_, so callers move it to the offending byte beforehand.
  if (!failed_) {
    failed_ = true;
    error_ = "at byte " + std::to_string(Offset()) + ": " + std::string(what);
  }
  return false;
}

bool JsonReader::ReadNull() {
  SkipSpace();
  if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
    p_ += 4;
    return true;
  }
  return Fail("expected null");
}

bool JsonReader::ReadBool(bool& value) {
  SkipSpace();
  std::ptrdiff_t left = end_ - p_;
  if (left >= 4 && p_[0] == 't' && p_[1] == 'r' && p_[2] == 'u' && p_[3] == 'e') {
    p_ += 4;
    value = true;
    return true;
  }
  if (left >= 5 && p_[0] == 'f' && p_[1] == 'a' && p_[2] == 'l' && p_[3] == 's' && p_[4] == 'e') {
    p_ += 5;
    value = false;
    return true;
  }
  return Fail("expected true or false");
}

bool JsonReader::ReadNumber(std::string_view& text, bool& integral) {
  if (failed_) return false;
  SkipSpace();
  const char* start = p_;
  const char* p = p_;
  auto digits = [&] {
    while (p != end_ && IsDigit(*p)) ++p;
  };
  if (p != end_ && *p == '-') ++p;
  if (p == end_ || !IsDigit(*p)) {
    p_ = p;
    return Fail("expected a number");
  }
  // A leading zero stands alone, as JSON requires: "012" yields "0" and leaves "12" for the next
  // read to meet.
  if (*p == '0') {
    ++p;
  } else {
    digits();
  }
  // Describes the spelling, not the value: 1.0 and 1e3 count as not integral.
  integral = true;
  if (p != end_ && *p == '.') {
    integral = false;
    ++p;
    if (p == end_ || !IsDigit(*p)) {
      p_ = p;
      return Fail("expected digits after '.'");
    }
    digits();
  }
  if (p != end_ && (*p == 'e' || *p == 'E')) {
    integral = false;
    ++p;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    if (p == end_ || !IsDigit(*p)) {
      p_ = p;
      return Fail("expected digits in an exponent");
    }
    digits();
  }
  p_ = p;
  // A view into the input, not a copy, so it is good only as long as that text.
  text = std::string_view(start, static_cast<std::size_t>(p - start));
  return true;
}

bool JsonReader::ReadString(std::string& value) {
  if (failed_) return false;
  SkipSpace();
  if (p_ == end_ || *p_ != '"') return Fail("expected a string");
  std::string_view view;
  if (!ParseString(value, &view)) return false;
  // Without escapes the view points into the input and is copied here; with escapes the text was
  // already built in `value`.
  if (view.data() != value.data()) value.assign(view);
  return true;
}

// The slow path of ParseString, from the opening quote at p_: escapes and errors.
bool JsonReader::ParseEscapedString(std::string& out, std::string_view* view) {
  const char* start = p_ + 1;
  const char* p = start;
  auto fail = [&](const char* at, std::string_view what) {
    p_ = at;
    return Fail(what);
  };
  // Looks for the closing quote without copying; `out` is first used when a backslash turns up.
  while (p != end_ && *p != '\\') {
    auto c = static_cast<unsigned char>(*p);
    if (c == '"') {
      *view = std::string_view(start, static_cast<std::size_t>(p - start));
      p_ = p + 1;
      return true;
    }
    if (c < 0x20) return fail(p, "control character in a string");
    ++p;
  }
  if (p == end_) return fail(p, "unterminated string");
  // Keeps the plain text before the first escape; the loop below appends the rest.
  out.assign(start, static_cast<std::size_t>(p - start));
  auto hex4 = [&](const char* at, uint32_t& v) {
    if (end_ - at < 4) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      int h = HexValue(at[k]);
      if (h < 0) return false;
      v = (v << 4) | static_cast<uint32_t>(h);
    }
    return true;
  };
  while (p != end_) {
    auto c = static_cast<unsigned char>(*p);
    if (c == '"') {
      p_ = p + 1;
      *view = out;
      return true;
    }
    if (c < 0x20) return fail(p, "control character in a string");
    if (c != '\\') {
      out += static_cast<char>(c);
      ++p;
      continue;
    }
    // A backslash as the last byte leaves the loop and is reported as an unterminated string.
    if (end_ - p < 2) break;
    char e = p[1];
    p += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp;
        if (!hex4(p, cp)) return fail(p, "bad \\u escape");
        p += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low;
          if (end_ - p >= 2 && p[0] == '\\' && p[1] == 'u' && hex4(p + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            p += 6;
          } else {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
          }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
        break;
      }
      default: return fail(p - 1, "bad escape in a string");
    }
  }
  return fail(end_, "unterminated string");
}

bool JsonReader::SkipValueAt(int depth) {
  // Depths 0 to 63 pass.
  if (depth >= kMaxDepth) return Fail("nested too deeply");
  switch (Peek()) {
    case Kind::Null: return ReadNull();
    case Kind::Bool: {
      bool b;
      return ReadBool(b);
    }
    case Kind::Number: {
      std::string_view t;
      bool integral;
      return ReadNumber(t, integral);
    }
    // The text is discarded, but reading it still checks the string's syntax.
    case Kind::String: return ReadString(valueScratch_);
    case Kind::Array:
      if (!BeginArray()) return false;
      while (NextElement())
        if (!SkipValueAt(depth + 1)) return false;
      // NextElement returning false can mean the closing bracket or an error; failed_ tells them
      // apart.
      return !failed_;
    case Kind::Object: {
      if (!BeginObject()) return false;
      std::string_view key;
      while (NextKey(key))
        if (!SkipValueAt(depth + 1)) return false;
      return !failed_;
    }
    case Kind::Bad: break;
  }
  return Fail(p_ == end_ ? "unexpected end of text" : "expected a value");
}

// Starts from depth_ rather than 0, so levels already counted there use up part of the limit.
bool JsonReader::SkipValue() { return !failed_ && SkipValueAt(depth_); }

bool JsonReader::AtEnd() {
  SkipSpace();
  return !failed_ && p_ == end_;
}

bool JsonNumberToInt(std::string_view text, bool integral, int64_t min, int64_t max, int64_t& out) {
  if (integral) {
    int64_t v;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, and numbers too large for int64_t fail through `ec`. `out`
    // is untouched on failure.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
  }
  double d;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Accepts whole values in real spelling, such as 1e3 for 1000, and refuses 2.5.
  if (d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max)) return false;
  out = static_cast<int64_t>(d);
  return true;
}

bool JsonNumberToFloat(std::string_view text, float& out) {
  float v;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number beyond float's range, such as 1e40, is refused rather than turned into infinity.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace game_data
