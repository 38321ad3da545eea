#pragma once
// A small JSON writer and pull reader for the game's records. The records are
// written compact with keys in field order, and read fast enough to decode a
// save on the main thread without a document tree. Both follow RFC 8259.
// Stateless apart from the objects themselves; any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace game_data {

// Appends compact JSON to `out`. The caller pairs Begin/End and writes one value
// after every Key; separators are added from what was written last.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() { Separate(); out_ += '{'; }
  void EndObject() { out_ += '}'; }
  void BeginArray() { Separate(); out_ += '['; }
  void EndArray() { out_ += ']'; }
  void Key(std::string_view key);
  void Int(int64_t value);
  void Bool(bool value) { Separate(); out_ += value ? "true" : "false"; }
  // The shortest text that reads back as the same float, always with a decimal
  // point or an exponent (0 is written 0.0). A non-finite value, which JSON
  // cannot hold, is written 0.0.
  void Real(float value);
  void String(std::string_view utf8);
  std::string& Out() { return out_; }

 private:
  void Separate() {
    if (!out_.empty()) {
      char last = out_.back();
      if (last != '[' && last != ':' && last != '{') out_ += ',';
    }
  }
  std::string& out_;
};

// Appends the text of `value` as JsonWriter::Real writes it.
void AppendReal(std::string& out, float value);
// Appends `utf8` as a JSON string literal.
void AppendJsonString(std::string& out, std::string_view utf8);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Pulls values from a JSON text in order. A syntax error stops the reader: every
// later call fails and Error() says what and where. Typed reads expect the caller
// to have checked Peek(); SkipValue() consumes a value of any kind.
//
//   if (r.BeginObject()) { std::string_view key; while (r.NextKey(key)) { ...read one value... } }
class JsonReader {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object, Bad };

  explicit JsonReader(std::string_view text) : text_(text) {}

  Kind Peek();
  bool BeginObject();
  // The next key of the current object, or false at its end (or on an error).
  // The view stays valid until the next call that reads.
  bool NextKey(std::string_view& key);
  bool BeginArray();
  // Moves to the next element of the current array, or returns false at its end.
  bool NextElement();

  bool ReadNull();
  bool ReadBool(bool& value);
  // The number's text, checked against the JSON grammar. `integral` is true when
  // it has neither a fraction nor an exponent.
  bool ReadNumber(std::string_view& text, bool& integral);
  bool ReadString(std::string& value);
  bool SkipValue();
  // True when only white space is left.
  bool AtEnd();

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  std::size_t Offset() const { return pos_; }

 private:
  void SkipSpace();
  bool Fail(std::string_view what);
  bool Expect(char c, std::string_view what);
  bool ParseString(std::string& out, std::string_view* view);
  bool SkipValueAt(int depth);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  // Per container nesting: whether the next member is the first one. Bit i for depth i.
  uint64_t firstMask_ = 0;
  bool failed_ = false;
  std::string error_;
  std::string keyScratch_;    // decoded keys that held escapes
  std::string valueScratch_;  // strings skipped by SkipValue
};

// Parses a JSON integer (grammar-checked text from ReadNumber) into `out`:
// integral text or a number with a fraction or exponent whose value is whole,
// within [min, max].
bool JsonNumberToInt(std::string_view text, bool integral, int64_t min, int64_t max, int64_t& out);
// Parses a JSON number into a finite float.
bool JsonNumberToFloat(std::string_view text, float& out);

}  // namespace game_data
