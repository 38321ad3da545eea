#include "game/data/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace game_data {
namespace {

constexpr int kMaxDepth = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

void AppendReal(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "0.0";
    return;
  }
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
  (void)ec;  // 32 bytes always hold the shortest form of a float
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(utf8.data() + runStart, i - runStart);
    runStart = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(utf8.data() + runStart, utf8.size() - runStart);
  out += '"';
}

void JsonWriter::Key(std::string_view key) {
  if (!out_.empty() && out_.back() != '{') out_ += ',';
  AppendJsonString(out_, key);
  out_ += ':';
}

void JsonWriter::Int(int64_t value) {
  Separate();
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
  (void)ec;
  out_.append(buf, static_cast<std::size_t>(end - buf));
}

void JsonWriter::Real(float value) {
  Separate();
  AppendReal(out_, value);
}

void JsonWriter::String(std::string_view utf8) {
  Separate();
  AppendJsonString(out_, utf8);
}

// ---------------------------------------------------------------------------
// UTF-8

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Plain ASCII eight bytes at a time: the usual content of a record.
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
    if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Reading

void JsonReader::SkipSpace() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++pos_;
  }
}

bool JsonReader::Fail(std::string_view what) {
  if (!failed_) {
    failed_ = true;
    error_ = "at byte " + std::to_string(pos_) + ": " + std::string(what);
  }
  return false;
}

bool JsonReader::Expect(char c, std::string_view what) {
  SkipSpace();
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return Fail(what);
}

JsonReader::Kind JsonReader::Peek() {
  if (failed_) return Kind::Bad;
  SkipSpace();
  if (pos_ >= text_.size()) return Kind::Bad;
  switch (text_[pos_]) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't':
    case 'f': return Kind::Bool;
    case 'n': return Kind::Null;
    default: return text_[pos_] == '-' || IsDigit(text_[pos_]) ? Kind::Number : Kind::Bad;
  }
}

bool JsonReader::BeginObject() {
  if (failed_) return false;
  if (depth_ >= kMaxDepth) return Fail("nested too deeply");
  if (!Expect('{', "expected an object")) return false;
  firstMask_ |= uint64_t{1} << depth_;
  ++depth_;
  return true;
}

bool JsonReader::NextKey(std::string_view& key) {
  if (failed_ || depth_ == 0) return false;
  uint64_t bit = uint64_t{1} << (depth_ - 1);
  SkipSpace();
  if (pos_ >= text_.size()) return Fail("unterminated object");
  char c = text_[pos_];
  if (c == '}') {
    ++pos_;
    --depth_;
    return false;
  }
  if (firstMask_ & bit) {
    firstMask_ &= ~bit;
  } else {
    if (c != ',') return Fail("expected ',' or '}' in an object");
    ++pos_;
    SkipSpace();
  }
  if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a key");
  if (!ParseString(keyScratch_, &key)) return false;
  return Expect(':', "expected ':' after a key");
}

bool JsonReader::BeginArray() {
  if (failed_) return false;
  if (depth_ >= kMaxDepth) return Fail("nested too deeply");
  if (!Expect('[', "expected an array")) return false;
  firstMask_ |= uint64_t{1} << depth_;
  ++depth_;
  return true;
}

bool JsonReader::NextElement() {
  if (failed_ || depth_ == 0) return false;
  uint64_t bit = uint64_t{1} << (depth_ - 1);
  SkipSpace();
  if (pos_ >= text_.size()) return Fail("unterminated array");
  char c = text_[pos_];
  if (c == ']') {
    ++pos_;
    --depth_;
    return false;
  }
  if (firstMask_ & bit) {
    firstMask_ &= ~bit;
    return true;
  }
  if (c != ',') return Fail("expected ',' or ']' in an array");
  ++pos_;
  return true;
}

bool JsonReader::ReadNull() {
  SkipSpace();
  if (text_.substr(pos_, 4) == "null") {
    pos_ += 4;
    return true;
  }
  return Fail("expected null");
}

bool JsonReader::ReadBool(bool& value) {
  SkipSpace();
  if (text_.substr(pos_, 4) == "true") {
    pos_ += 4;
    value = true;
    return true;
  }
  if (text_.substr(pos_, 5) == "false") {
    pos_ += 5;
    value = false;
    return true;
  }
  return Fail("expected true or false");
}

bool JsonReader::ReadNumber(std::string_view& text, bool& integral) {
  if (failed_) return false;
  SkipSpace();
  std::size_t start = pos_, n = text_.size();
  std::size_t i = pos_;
  if (i < n && text_[i] == '-') ++i;
  if (i >= n || !IsDigit(text_[i])) return Fail("expected a number");
  if (text_[i] == '0') {
    ++i;
  } else {
    while (i < n && IsDigit(text_[i])) ++i;
  }
  integral = true;
  if (i < n && text_[i] == '.') {
    integral = false;
    ++i;
    if (i >= n || !IsDigit(text_[i])) return Fail("expected digits after '.'");
    while (i < n && IsDigit(text_[i])) ++i;
  }
  if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
    integral = false;
    ++i;
    if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (i >= n || !IsDigit(text_[i])) return Fail("expected digits in an exponent");
    while (i < n && IsDigit(text_[i])) ++i;
  }
  pos_ = i;
  text = text_.substr(start, i - start);
  return true;
}

bool JsonReader::ReadString(std::string& value) {
  if (failed_) return false;
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a string");
  std::string_view view;
  if (!ParseString(value, &view)) return false;
  if (view.data() != value.data()) value.assign(view);
  return true;
}

// Reads the string at pos_ (an opening quote). Without escapes `view` points into
// the text; with escapes the decoded text is built in `out` and `view` points there.
bool JsonReader::ParseString(std::string& out, std::string_view* view) {
  std::size_t start = ++pos_, n = text_.size();
  std::size_t i = start;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c == '"') {
      *view = text_.substr(start, i - start);
      pos_ = i + 1;
      return true;
    }
    if (c == '\\') break;
    if (c < 0x20) {
      pos_ = i;
      return Fail("control character in a string");
    }
    ++i;
  }
  if (i >= n) {
    pos_ = n;
    return Fail("unterminated string");
  }
  out.assign(text_.data() + start, i - start);
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c == '"') {
      pos_ = i + 1;
      *view = out;
      return true;
    }
    if (c < 0x20) {
      pos_ = i;
      return Fail("control character in a string");
    }
    if (c != '\\') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    char e = text_[i + 1];
    i += 2;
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
        auto hex4 = [&](std::size_t at, uint32_t& v) {
          if (at + 4 > n) return false;
          v = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            int h = HexValue(text_[at + k]);
            if (h < 0) return false;
            v = (v << 4) | static_cast<uint32_t>(h);
          }
          return true;
        };
        uint32_t cp;
        if (!hex4(i, cp)) {
          pos_ = i;
          return Fail("bad \\u escape");
        }
        i += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low;
          if (i + 1 < n && text_[i] == '\\' && text_[i + 1] == 'u' && hex4(i + 2, low) && low >= 0xDC00 &&
              low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          } else {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
          }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
        break;
      }
      default:
        pos_ = i - 1;
        return Fail("bad escape in a string");
    }
  }
  pos_ = n;
  return Fail("unterminated string");
}

bool JsonReader::SkipValueAt(int depth) {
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
    case Kind::String: return ReadString(valueScratch_);
    case Kind::Array:
      if (!BeginArray()) return false;
      while (NextElement())
        if (!SkipValueAt(depth + 1)) return false;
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
  return Fail(pos_ >= text_.size() ? "unexpected end of text" : "expected a value");
}

bool JsonReader::SkipValue() { return !failed_ && SkipValueAt(depth_); }

bool JsonReader::AtEnd() {
  SkipSpace();
  return !failed_ && pos_ == text_.size();
}

bool JsonNumberToInt(std::string_view text, bool integral, int64_t min, int64_t max, int64_t& out) {
  if (integral) {
    int64_t v;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
  }
  double d;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max)) return false;
  out = static_cast<int64_t>(d);
  return true;
}

bool JsonNumberToFloat(std::string_view text, float& out) {
  float v;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace game_data
