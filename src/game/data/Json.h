#pragma once
// A small JSON writer and pull reader for the game's records. The records are
// written compact with keys in field order, and read fast enough to decode a
// save on the main thread without a document tree. Both follow RFC 8259.
// Stateless apart from the objects themselves; any thread.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace game_data {

// Appends compact JSON to `out`. The caller pairs Begin/End and writes one value
// after every Key; separators are added from what was written last. The text is
// complete in `out` once the writer is destroyed or Finish() was called; until
// then `out` may hold spare bytes at its end.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {
    std::size_t used = out.size();
    out_.resize(used + 256);
    Rebase(used);
  }
  ~JsonWriter() { Finish(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A key that may need escaping.
  void Key(std::string_view key);
  // A key known to need no escaping (the records' field names).
  void PlainKey(std::string_view key) {
    char* p = Reserve(key.size() + 4);
    if (NeedsComma(p)) *p++ = ',';
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    *p++ = '"';
    *p++ = ':';
    Commit(p);
  }
  void Int(int64_t value) {
    char* p = Reserve(24);
    if (NeedsComma(p)) *p++ = ',';
    Commit(std::to_chars(p, p + 21, value).ptr);
  }
  void Bool(bool value) {
    char* p = Reserve(6);
    if (NeedsComma(p)) *p++ = ',';
    std::memcpy(p, value ? "true" : "false", value ? 4 : 5);
    Commit(p + (value ? 4 : 5));
  }
  // The shortest text that reads back as the same float, always with a decimal
  // point or an exponent (0 is written 0.0). A non-finite value, which JSON
  // cannot hold, is written 0.0.
  void Real(float value);
  void String(std::string_view utf8);
  // Trims `out` to the text written. Further writes may follow.
  void Finish() {
    std::size_t used = Used();
    out_.resize(used);
    Rebase(used);
  }

 private:
  // A pointer to room for `n` more bytes after the text written so far.
  char* Reserve(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) Grow(n);
    return cur_;
  }
  void Commit(char* end) { cur_ = end; }
  bool NeedsComma(const char* p) const {
    if (p == begin_) return false;
    char last = p[-1];
    return last != '[' && last != ':' && last != '{';
  }
  std::size_t Used() const { return static_cast<std::size_t>(cur_ - begin_); }
  // Points the cursor into `out_` after `used` bytes; the rest of `out_` is room.
  void Rebase(std::size_t used) {
    begin_ = out_.data();
    cur_ = begin_ + used;
    end_ = begin_ + out_.size();
  }
  void Grow(std::size_t n);
  void Open(char c) {
    char* p = Reserve(2);
    if (NeedsComma(p)) *p++ = ',';
    *p++ = c;
    Commit(p);
  }
  void Close(char c) {
    char* p = Reserve(1);
    *p++ = c;
    Commit(p);
  }
  void WriteString(std::string_view utf8, bool separate);
  friend void AppendJsonString(std::string& out, std::string_view utf8);
  void WriteStringAt(std::string_view utf8) { WriteString(utf8, false); }

  // `out_` holds the text and spare room after it; the three pointers point into it.
  std::string& out_;
  char* begin_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
};

// The formatting steps of JsonWriter, for writers of their own: each writes at
// `p`, which has room for the size given, and returns the end of what it wrote.
constexpr std::size_t kMaxJsonRealSize = 34;
constexpr std::size_t MaxJsonStringSize(std::size_t bytes) { return bytes * 6 + 2; }
char* WriteJsonReal(char* p, float value);
char* WriteJsonString(char* p, std::string_view utf8);

// Appends the text of `value` as JsonWriter::Real writes it.
void AppendReal(std::string& out, float value);
// Appends `utf8` as a JSON string literal.
void AppendJsonString(std::string& out, std::string_view utf8);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Parses a grammar-checked JSON number (text from ReadNumber) into an integer in
// [min, max]: integral text, or a fraction or exponent whose value is whole.
bool JsonNumberToInt(std::string_view text, bool integral, int64_t min, int64_t max, int64_t& out);

#define LONGSHOT_JSON_INLINE [[gnu::always_inline]] inline

// memcmp for the short keys of records, without a library call: eight bytes
// at a time, the last load overlapping the one before.
LONGSHOT_JSON_INLINE bool SameBytes(const char* a, const char* b, std::size_t n) {
  auto load8 = [](const char* q) {
    uint64_t v;
    std::memcpy(&v, q, 8);
    return v;
  };
  auto load4 = [](const char* q) {
    uint32_t v;
    std::memcpy(&v, q, 4);
    return v;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (load8(a + i) != load8(b + i)) return false;
    return load8(a + n - 8) == load8(b + n - 8);
  }
  if (n >= 4 && n < 8) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Pulls values from a JSON text in order. A syntax error stops the reader: every
// later call fails and Error() says what and where. Typed reads expect the caller
// to have checked Peek(); SkipValue() consumes a value of any kind. The small
// steps are inline and work on local pointers: a save is decoded on the main
// thread, so this is the hot path of a load.
//
//   if (r.BeginObject()) { std::string_view key; while (r.NextKey(key)) { ...read one value... } }
class JsonReader {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object, Bad };
  enum class IntResult { Ok, NotANumber, OutOfRange, Error };

  explicit JsonReader(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  LONGSHOT_JSON_INLINE Kind Peek() {
    if (failed_) return Kind::Bad;
    SkipSpace();
    if (p_ == end_) return Kind::Bad;
    switch (*p_) {
      case '{': return Kind::Object;
      case '[': return Kind::Array;
      case '"': return Kind::String;
      case 't':
      case 'f': return Kind::Bool;
      case 'n': return Kind::Null;
      default: return *p_ == '-' || IsDigit(*p_) ? Kind::Number : Kind::Bad;
    }
  }
  bool BeginObject() { return Open('{', "expected an object"); }
  // The next key of the current object, or false at its end (or on an error).
  // The view stays valid until the next call that reads.
  bool NextKey(std::string_view& key) {
    bool matched;
    return NextKeyExpecting(key, {}, matched);
  }
  // NextKey for a reader that knows which key usually comes next (records are
  // written in field order): when the text holds exactly `expected`, `matched`
  // is set and the key is taken without scanning it.
  // `quoted` is the key as compact text writes it, "\"name\":", checked in one
  // comparison together with the separator before it.
  LONGSHOT_JSON_INLINE bool NextKeyExpecting(std::string_view& key, std::string_view expected, bool& matched,
                                             std::string_view quoted = {}) {
    matched = false;
    if (!quoted.empty() && !failed_ && depth_ > 0) {
      uint64_t bit = uint64_t{1} << (depth_ - 1);
      const char* p = p_;
      bool first = (firstMask_ & bit) != 0;
      if (first || (p != end_ && *p == ',')) {
        if (!first) ++p;
        if (static_cast<std::size_t>(end_ - p) >= quoted.size() && SameBytes(p, quoted.data(), quoted.size())) {
          firstMask_ &= ~bit;
          p_ = p + quoted.size();
          key = expected;
          matched = true;
          return true;
        }
      }
    }
    if (!NextMember('}', "expected ',' or '}' in an object")) return false;
    const char* p = p_;
    if (p == end_ || *p != '"') return Fail("expected a key");
    std::size_t n = expected.size();
    if (n > 0 && static_cast<std::size_t>(end_ - p) >= n + 2 && p[n + 1] == '"' &&
        SameBytes(p + 1, expected.data(), n)) {
      key = expected;
      matched = true;
      p += n + 2;
    } else {
      if (!ParseString(keyScratch_, &key)) return false;
      p = p_;
    }
    while (p != end_ && IsSpace(*p)) ++p;
    if (p == end_ || *p != ':') {
      p_ = p;
      return Fail("expected ':' after a key");
    }
    p_ = p + 1;
    return true;
  }
  bool BeginArray() { return Open('[', "expected an array"); }
  // Moves to the next element of the current array, or returns false at its end.
  bool NextElement() { return NextMember(']', "expected ',' or ']' in an array"); }

  bool ReadNull();
  bool ReadBool(bool& value);
  // The number's text, checked against the JSON grammar. `integral` is true when
  // it has neither a fraction nor an exponent.
  bool ReadNumber(std::string_view& text, bool& integral);
  // An integer in [min, max] (a whole number written with a fraction or exponent
  // counts). NotANumber leaves the value unread; OutOfRange consumes it and
  // puts its text in `text`.
  LONGSHOT_JSON_INLINE IntResult ReadInt(int64_t min, int64_t max, int64_t& out, std::string_view& text) {
    if (failed_) return IntResult::Error;
    SkipSpace();
    const char* start = p_;
    const char* p = p_;
    bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    if (p == end_ || !IsDigit(*p)) {
      if (!negative) return IntResult::NotANumber;
      Fail("expected a number");
      return IntResult::Error;
    }
    // Up to 18 digits without a fraction, the usual case, converted while scanning.
    int64_t v = 0;
    if (*p == '0') {
      ++p;
    } else {
      const char* limit = end_ - p > 18 ? p + 18 : end_;
      while (p != limit && IsDigit(*p)) v = v * 10 + (*p++ - '0');
    }
    if (p != end_ && (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E')) {
      bool integral;
      if (!ReadNumber(text, integral)) return IntResult::Error;
      return JsonNumberToInt(text, integral, min, max, out) ? IntResult::Ok : IntResult::OutOfRange;
    }
    p_ = p;
    text = std::string_view(start, static_cast<std::size_t>(p - start));
    if (negative) v = -v;
    if (v < min || v > max) return IntResult::OutOfRange;
    out = v;
    return IntResult::Ok;
  }
  bool ReadString(std::string& value);
  bool SkipValue();
  // True when only white space is left.
  bool AtEnd();

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  std::size_t Offset() const { return static_cast<std::size_t>(p_ - begin_); }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsSpace(char c) {
    constexpr uint64_t kSpaces = (uint64_t{1} << ' ') | (uint64_t{1} << '\n') | (uint64_t{1} << '\r') | (uint64_t{1} << '\t');
    auto u = static_cast<unsigned char>(c);
    return u <= ' ' && ((kSpaces >> u) & 1) != 0;
  }
  LONGSHOT_JSON_INLINE void SkipSpace() {
    const char* p = p_;
    while (p != end_ && IsSpace(*p)) ++p;
    p_ = p;
  }
  bool Open(char c, std::string_view what) {
    if (failed_) return false;
    if (depth_ >= 64) return Fail("nested too deeply");
    SkipSpace();
    if (p_ == end_ || *p_ != c) return Fail(what);
    ++p_;
    firstMask_ |= uint64_t{1} << depth_;
    ++depth_;
    return true;
  }
  // Steps over the separator before the next member, or the closing bracket.
  LONGSHOT_JSON_INLINE bool NextMember(char close, std::string_view what) {
    if (failed_ || depth_ == 0) return false;
    uint64_t bit = uint64_t{1} << (depth_ - 1);
    const char* p = p_;
    while (p != end_ && IsSpace(*p)) ++p;
    if (p == end_) {
      p_ = p;
      return Fail("unexpected end of text");
    }
    if (*p == close) {
      p_ = p + 1;
      --depth_;
      return false;
    }
    if (firstMask_ & bit) {
      firstMask_ &= ~bit;
      p_ = p;
      return true;
    }
    if (*p != ',') {
      p_ = p;
      return Fail(what);
    }
    ++p;
    while (p != end_ && IsSpace(*p)) ++p;
    p_ = p;
    return true;
  }
  // The string at p_ (an opening quote): without escapes `view` points into
  // the text; with escapes the decoded text is built in `out`.
  LONGSHOT_JSON_INLINE bool ParseString(std::string& out, std::string_view* view) {
    const char* start = p_ + 1;
    for (const char* p = start; p != end_; ++p) {
      auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        *view = std::string_view(start, static_cast<std::size_t>(p - start));
        p_ = p + 1;
        return true;
      }
      if (c == '\\' || c < 0x20) break;
    }
    return ParseEscapedString(out, view);
  }
  bool ParseEscapedString(std::string& out, std::string_view* view);
  bool Fail(std::string_view what);
  bool SkipValueAt(int depth);

  const char* begin_;
  const char* p_;
  const char* end_;
  int depth_ = 0;
  // Per container nesting: whether the next member is the first one. Bit i for depth i.
  uint64_t firstMask_ = 0;
  bool failed_ = false;
  std::string error_;
  std::string keyScratch_;    // decoded keys that held escapes
  std::string valueScratch_;  // strings skipped by SkipValue
};

// Parses a JSON number into a finite float.
bool JsonNumberToFloat(std::string_view text, float& out);

}  // namespace game_data
