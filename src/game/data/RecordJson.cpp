#include "game/data/RecordJson.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "game/data/Json.h"

namespace game_data {
namespace {

using namespace std::string_view_literals;
using Kind = JsonReader::Kind;

// --- The fields of every record, in the order they are written -------------------

template <class T>
struct IsRecord : std::false_type {};
#define LONGSHOT_RECORD(T) \
  template <>              \
  struct IsRecord<T> : std::true_type {}
LONGSHOT_RECORD(Player_Data);
LONGSHOT_RECORD(Clear_Data);
LONGSHOT_RECORD(Gun_Data);
LONGSHOT_RECORD(Gift_Info);
LONGSHOT_RECORD(Rule_Buf);
LONGSHOT_RECORD(Game_Data);
LONGSHOT_RECORD(Spawn_Info);
LONGSHOT_RECORD(Stage_Data);
LONGSHOT_RECORD(Stage_Datas);
#undef LONGSHOT_RECORD

template <class R, class T>
concept Is = std::same_as<std::remove_const_t<R>, T>;

// Inlined, together with the visitors that ask for it, so that the fast paths
// below become one straight function per record.
#define LONGSHOT_INLINE [[gnu::always_inline]] inline
#define LONGSHOT_INLINE_LAMBDA __attribute__((always_inline))

template <class R, class V>
  requires Is<R, Player_Data>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("s_install_time"sv, r.s_install_time);
  v("m_session"sv, r.m_session);
  v("b_Mute_Efx"sv, r.b_Mute_Efx);
  v("b_Mute_Snd"sv, r.b_Mute_Snd);
  v("b_first"sv, r.b_first);
  v("m_play_time"sv, r.m_play_time);
}

template <class R, class V>
  requires Is<R, Clear_Data>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("m_stage"sv, r.m_stage);
  v("m_star"sv, r.m_star);
  v("is_crown"sv, r.is_crown);
}

template <class R, class V>
  requires Is<R, Gun_Data>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("eGun"sv, r.eGun);
  v("m_num"sv, r.m_num);
  v("piese"sv, r.piese);
  v("islock"sv, r.islock);
}

template <class R, class V>
  requires Is<R, Gift_Info>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("type"sv, r.type);
  v("gun_num"sv, r.gun_num);
  v("val"sv, r.val);
}

template <class R, class V>
  requires Is<R, Rule_Buf>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("m_stage"sv, r.m_stage);
  v("m_select"sv, r.m_select);
  v("info"sv, r.info);
}

template <class R, class V>
  requires Is<R, Game_Data>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("life"sv, r.life);
  v("coin"sv, r.coin);
  v("clear_Datas"sv, r.clear_Datas);
  v("my_sniper"sv, r.my_sniper);
  v("my_shotgun"sv, r.my_shotgun);
  v("ads_date_time"sv, r.ads_date_time);
  v("life_date_time"sv, r.life_date_time);
  v("gun_Datas"sv, r.gun_Datas);
  v("main_gift"sv, r.main_gift);
  v("game_gift"sv, r.game_gift);
  v("_Bufs"sv, r._Bufs);
  v("key"sv, r.key);
  v("ads_count"sv, r.ads_count);
}

template <class R, class V>
  requires Is<R, Spawn_Info>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("num"sv, r.num);
  v("pos"sv, r.pos);
  v("broken"sv, r.broken);
}

template <class R, class V>
  requires Is<R, Stage_Data>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("stage"sv, r.stage);
  v("score"sv, r.score);
  v("bullet"sv, r.bullet);
  v("eGun"sv, r.eGun);
  v("map"sv, r.map);
  v("spawn"sv, r.spawn);
  v("mode"sv, r.mode);
}

template <class R, class V>
  requires Is<R, Stage_Datas>
LONGSHOT_INLINE void VisitFields(R& r, V&& v) {
  v("datas"sv, r.datas);
}

// --- Writing -------------------------------------------------------------------------
// Straight into a buffer sized first by an upper bound of the text, with the
// separators known from the position: no size checks, no look-back.

LONGSHOT_INLINE std::size_t MaxSize(int) { return 11; }  // -2147483648
LONGSHOT_INLINE std::size_t MaxSize(bool) { return 5; }
LONGSHOT_INLINE std::size_t MaxSize(float) { return kMaxJsonRealSize; }
LONGSHOT_INLINE std::size_t MaxSize(const std::string& v) { return MaxJsonStringSize(v.size()); }
template <class E>
  requires std::is_enum_v<E>
LONGSHOT_INLINE std::size_t MaxSize(E) {
  return 11;
}

template <class R>
  requires IsRecord<R>::value
LONGSHOT_INLINE std::size_t MaxSize(const R& record);

template <class T>
LONGSHOT_INLINE std::size_t MaxSize(const std::vector<T>& list) {
  std::size_t size = 2;
  for (const auto& item : list) size += MaxSize(item) + 1;
  return size;
}

LONGSHOT_INLINE std::size_t MaxSize(const Spawn_List& list) { return MaxSize(list.Items()); }

template <class R>
  requires IsRecord<R>::value
LONGSHOT_INLINE std::size_t MaxSize(const R& record) {
  std::size_t size = 2;
  VisitFields(record, [&](std::string_view name, const auto& field) LONGSHOT_INLINE_LAMBDA {
    size += name.size() + 4 + MaxSize(field);
  });
  return size;
}

LONGSHOT_INLINE char* Write(char* o, int v) { return std::to_chars(o, o + 11, v).ptr; }
LONGSHOT_INLINE char* Write(char* o, bool v) {
  std::memcpy(o, v ? "true" : "false", 5);  // "true" then its terminator; the extra byte is overwritten or trimmed
  return o + (v ? 4 : 5);
}
LONGSHOT_INLINE char* Write(char* o, float v) { return WriteJsonReal(o, v); }
LONGSHOT_INLINE char* Write(char* o, const std::string& v) { return WriteJsonString(o, v); }
template <class E>
  requires std::is_enum_v<E>
LONGSHOT_INLINE char* Write(char* o, E v) {
  return Write(o, static_cast<int>(static_cast<std::underlying_type_t<E>>(v)));
}

template <class R>
  requires IsRecord<R>::value
LONGSHOT_INLINE char* Write(char* o, const R& record);

template <class T>
LONGSHOT_INLINE char* Write(char* o, const std::vector<T>& list) {
  *o++ = '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) *o++ = ',';
    o = Write(o, list[i]);
  }
  *o++ = ']';
  return o;
}

LONGSHOT_INLINE char* Write(char* o, const Spawn_List& list) { return Write(o, list.Items()); }

template <class R>
  requires IsRecord<R>::value
LONGSHOT_INLINE char* Write(char* o, const R& record) {
  *o++ = '{';
  bool first = true;
  VisitFields(record, [&](std::string_view name, const auto& field) LONGSHOT_INLINE_LAMBDA {
    if (!first) *o++ = ',';
    first = false;
    *o++ = '"';
    std::memcpy(o, name.data(), name.size());
    o += name.size();
    *o++ = '"';
    *o++ = ':';
    o = Write(o, field);
  });
  *o++ = '}';
  return o;
}

// --- Reading the compact form ------------------------------------------------------
// Text exactly as this file writes it (every field, in field order, no white
// space, integers in 32 bits, texts without escapes) is read by a strict parser
// whose only state is a cursor. It gives up at the first byte that differs from
// that form, and the general reader below then reads the text from its start:
// so the strict parser only ever accepts what the general reader accepts, with
// the same values and no issues, and the general reader decides everything else.
namespace compact {

struct Cursor {
  const char* p;
  const char* end;
};

LONGSHOT_INLINE bool Take(Cursor& c, char ch) {
  if (c.p == c.end || *c.p != ch) return false;
  ++c.p;
  return true;
}

// "name": or ,"name": (the names need no escapes).
LONGSHOT_INLINE bool Key(Cursor& c, std::string_view name, bool first) {
  const char* p = c.p;
  std::size_t n = name.size();
  if (static_cast<std::size_t>(c.end - p) < n + 4) return false;
  if (!first && *p++ != ',') return false;
  if (p[0] != '"' || !SameBytes(p + 1, name.data(), n) || p[n + 1] != '"' || p[n + 2] != ':') return false;
  c.p = p + n + 3;
  return true;
}

LONGSHOT_INLINE bool IsDigit(char ch) { return static_cast<unsigned>(ch - '0') <= 9; }

// An integer with no fraction or exponent, in 32 bits.
LONGSHOT_INLINE bool Value(Cursor& c, int& v) {
  const char* p = c.p;
  bool negative = p != c.end && *p == '-';
  p += negative;
  if (p == c.end || !IsDigit(*p)) return false;
  int64_t value = *p++ - '0';
  if (value != 0) {
    // Ten digits at most: an eleventh stops the strict read below.
    for (int k = 0; k < 9 && p != c.end && IsDigit(*p); ++k) value = value * 10 + (*p++ - '0');
  }
  if (p != c.end && (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E')) return false;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  v = static_cast<int>(value);
  c.p = p;
  return true;
}

template <class E>
  requires std::is_enum_v<E>
LONGSHOT_INLINE bool Value(Cursor& c, E& v) {
  int n = 0;
  if (!Value(c, n)) return false;
  v = static_cast<E>(n);
  return true;
}

LONGSHOT_INLINE bool Value(Cursor& c, bool& v) {
  std::size_t left = static_cast<std::size_t>(c.end - c.p);
  if (left >= 4 && SameBytes(c.p, "true", 4)) {
    v = true;
    c.p += 4;
    return true;
  }
  if (left >= 5 && SameBytes(c.p, "false", 5)) {
    v = false;
    c.p += 5;
    return true;
  }
  return false;
}

// A JSON number (the grammar JsonReader::ReadNumber checks) within float range.
bool Value(Cursor& c, float& v) {
  const char* p = c.p;
  auto digits = [&] {
    while (p != c.end && IsDigit(*p)) ++p;
  };
  if (p != c.end && *p == '-') ++p;
  if (p == c.end || !IsDigit(*p)) return false;
  if (*p == '0') {
    ++p;
  } else {
    digits();
  }
  if (p != c.end && *p == '.') {
    ++p;
    if (p == c.end || !IsDigit(*p)) return false;
    digits();
  }
  if (p != c.end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != c.end && (*p == '+' || *p == '-')) ++p;
    if (p == c.end || !IsDigit(*p)) return false;
    digits();
  }
  if (!JsonNumberToFloat(std::string_view(c.p, static_cast<std::size_t>(p - c.p)), v)) return false;
  c.p = p;
  return true;
}

// A text without escapes or control characters.
bool Value(Cursor& c, std::string& v) {
  if (!Take(c, '"')) return false;
  for (const char* p = c.p; p != c.end; ++p) {
    auto ch = static_cast<unsigned char>(*p);
    if (ch == '"') {
      v.assign(c.p, static_cast<std::size_t>(p - c.p));
      c.p = p + 1;
      return true;
    }
    if (ch == '\\' || ch < 0x20) return false;
  }
  return false;
}

template <class R>
  requires IsRecord<R>::value
LONGSHOT_INLINE bool Value(Cursor& c, R& record);

// The list is refilled: a default with elements (gun_Datas) is replaced as a
// whole. It grows by doubling as push_back would, but in steps of its own, so
// that no library call sits in the loop.
template <class T>
LONGSHOT_INLINE bool Value(Cursor& c, std::vector<T>& list) {
  if (!Take(c, '[')) return false;
  list.clear();
  if (Take(c, ']')) return true;
  std::size_t n = 0;
  do {
    if (n == list.size()) list.resize(n < 4 ? 4 : n * 2);
    if (!Value(c, list[n++])) return false;
  } while (Take(c, ','));
  list.resize(n);
  return Take(c, ']');
}

LONGSHOT_INLINE bool Value(Cursor& c, Spawn_List& list) { return Value(c, list.Items()); }

template <class R>
  requires IsRecord<R>::value
LONGSHOT_INLINE bool Value(Cursor& c, R& record) {
  if (!Take(c, '{')) return false;
  bool ok = true;
  bool first = true;
  VisitFields(record, [&](std::string_view name, auto& field) LONGSHOT_INLINE_LAMBDA {
    ok = ok && Key(c, name, first) && Value(c, field);
    first = false;
  });
  return ok && Take(c, '}');
}

// `record` is changed even when this fails.
template <class R>
bool Read(std::string_view text, R& record) {
  Cursor c{text.data(), text.data() + text.size()};
  return Value(c, record) && c.p == c.end;
}

}  // namespace compact

// --- Reading -------------------------------------------------------------------------

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    case Kind::Bad: break;
  }
  return "no value";
}

struct Reader {
  // Field names are the literals of VisitFields, so the views outlive the read.
  struct PathPart {
    std::string_view name;
    int index = -1;
  };
  // The reader refuses deeper nesting than this, so the path always fits.
  static constexpr int kMaxPath = 66;

  JsonReader& json;
  // Null on the first pass, which only counts issues; a second pass over a text
  // that had some tracks the path to name them. Issues are rare, so reads
  // usually skip the path work.
  std::vector<std::string>* issues;
  int issueCount = 0;
  PathPart path[kMaxPath];
  int depth = 0;

  void Push(std::string_view name, int index) {
    if (!issues) return;
    if (depth < kMaxPath) path[depth] = {name, index};
    ++depth;
  }
  void Pop() {
    if (issues) --depth;
  }

  void Issue(std::string_view what) {
    ++issueCount;
    if (!issues) return;
    std::string where;
    for (int i = 0; i < depth && i < kMaxPath; ++i) {
      if (path[i].index >= 0) {
        where += '[' + std::to_string(path[i].index) + ']';
      } else {
        if (!where.empty()) where += '.';
        where += path[i].name;
      }
    }
    issues->push_back((where.empty() ? std::string("(top)") : where) + ": " + std::string(what));
  }

  // Consumes a value of the wrong kind. A missing value is a syntax error.
  bool WrongKind(std::string_view expected, Kind found) {
    if (found != Kind::Bad) Issue("expected " + std::string(expected) + ", found " + KindName(found));
    json.SkipValue();
    return false;
  }
};

bool ReadValue(Reader& c, int& v) {
  int64_t value;
  std::string_view text;
  switch (c.json.ReadInt(INT32_MIN, INT32_MAX, value, text)) {
    case JsonReader::IntResult::Ok: v = static_cast<int>(value); return true;
    case JsonReader::IntResult::NotANumber: return c.WrongKind("an integer", c.json.Peek());
    case JsonReader::IntResult::OutOfRange: c.Issue("expected a 32-bit integer, found " + std::string(text)); return false;
    case JsonReader::IntResult::Error: break;
  }
  return false;
}

template <class E>
  requires std::is_enum_v<E>
bool ReadValue(Reader& c, E& v) {
  int n;
  if (!ReadValue(c, n)) return false;
  v = static_cast<E>(n);
  return true;
}

bool ReadValue(Reader& c, bool& v) {
  Kind k = c.json.Peek();
  if (k != Kind::Bool) return c.WrongKind("true or false", k);
  return c.json.ReadBool(v);
}

bool ReadValue(Reader& c, float& v) {
  Kind k = c.json.Peek();
  if (k != Kind::Number) return c.WrongKind("a number", k);
  std::string_view text;
  bool integral;
  if (!c.json.ReadNumber(text, integral)) return false;
  if (!JsonNumberToFloat(text, v)) {
    c.Issue("expected a number within float range, found " + std::string(text));
    return false;
  }
  return true;
}

bool ReadValue(Reader& c, std::string& v) {
  Kind k = c.json.Peek();
  if (k != Kind::String) return c.WrongKind("a string", k);
  return c.json.ReadString(v);
}

template <class R>
  requires IsRecord<R>::value
bool ReadValue(Reader& c, R& record);

template <class T>
bool ReadValue(Reader& c, std::vector<T>& list) {
  Kind k = c.json.Peek();
  if (k != Kind::Array) return c.WrongKind("an array", k);
  c.json.BeginArray();
  int index = 0;
  while (c.json.NextElement()) {
    c.Push({}, index++);
    T item{};
    if (ReadValue(c, item)) list.push_back(std::move(item));
    c.Pop();
    if (c.json.Failed()) return false;
  }
  return !c.json.Failed();
}

bool ReadValue(Reader& c, Spawn_List& list) { return ReadValue(c, list.Items()); }

// The fields of a record in field order: the name, and the key as compact text
// writes it ("\"name\":").
struct FieldName {
  std::string_view name;
  std::string quoted;
};

template <class R>
const std::vector<FieldName>& FieldNames() {
  static const std::vector<FieldName> names = [] {
    std::vector<FieldName> v;
    R r{};
    VisitFields(r, [&](std::string_view name, auto&) { v.push_back({name, "\"" + std::string(name) + "\":"}); });
    return v;
  }();
  return names;
}

template <class R>
  requires IsRecord<R>::value
bool ReadValue(Reader& c, R& record) {
  Kind k = c.json.Peek();
  if (k != Kind::Object) return c.WrongKind("an object", k);
  c.json.BeginObject();
  const auto& names = FieldNames<R>();
  std::size_t expected = 0;  // the field that usually comes next
  std::string_view key;
  bool matched;
  while (expected < names.size()
             ? c.json.NextKeyExpecting(key, names[expected].name, matched, names[expected].quoted)
             : c.json.NextKeyExpecting(key, {}, matched)) {
    std::size_t index = expected;
    if (!matched) {
      index = 0;
      while (index < names.size() && names[index].name != key) ++index;
      if (index == names.size()) {
        c.json.SkipValue();  // a key the record does not have
        if (c.json.Failed()) return false;
        continue;
      }
    }
    expected = index + 1;
    std::size_t i = 0;
    VisitFields(record, [&](std::string_view name, auto& field) {
      if (i++ != index) return;
      c.Push(name, -1);
      // Read into a fresh value, so a wrong kind keeps the default and a repeated key replaces.
      std::remove_reference_t<decltype(field)> value{};
      if (ReadValue(c, value)) field = std::move(value);
      c.Pop();
    });
    if (c.json.Failed()) return false;
  }
  return !c.json.Failed();
}

template <class R>
void AppendRecord(std::string& out, const R& record) {
  std::size_t at = out.size();
  out.resize(at + MaxSize(record));
  char* end = Write(out.data() + at, record);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

template <class R>
bool ParseRecord(std::string_view text, R& out, std::string& error, std::vector<std::string>* issues,
                 bool utf8Checked, bool compactFirst = true) {
  if (!utf8Checked && !IsValidUtf8(text)) {
    error = "the text is not valid UTF-8";
    return false;
  }
  if (compactFirst) {
    R record{};
    if (compact::Read(text, record)) {
      out = std::move(record);
      return true;
    }
  }
  JsonReader json(text);
  Kind k = json.Peek();
  if (k != Kind::Object) {
    error = k == Kind::Bad ? (json.AtEnd() ? "the text is empty" : "not valid JSON: expected an object at the start")
                           : std::string("not a JSON object but ") + KindName(k);
    return false;
  }
  Reader reader{json, nullptr, 0, {}, 0};
  R record{};
  ReadValue(reader, record);
  if (json.Failed()) {
    error = "not valid JSON: " + json.Error();
    return false;
  }
  if (!json.AtEnd()) {
    error = "not valid JSON: text after the end of the object at byte " + std::to_string(json.Offset());
    return false;
  }
  if (reader.issueCount > 0 && issues) {
    // The same text again, this time naming where each issue is.
    JsonReader again(text);
    Reader named{again, issues, 0, {}, 0};
    R ignored{};
    ReadValue(named, ignored);
  }
  out = std::move(record);
  return true;
}

}  // namespace

void AppendJson(std::string& out, const Player_Data& record) { AppendRecord(out, record); }
void AppendJson(std::string& out, const Game_Data& record) { AppendRecord(out, record); }
void AppendJson(std::string& out, const Stage_Datas& record) { AppendRecord(out, record); }

bool FromJson(std::string_view text, Player_Data& out, std::string& error, std::vector<std::string>* issues,
              bool utf8Checked) {
  return ParseRecord(text, out, error, issues, utf8Checked);
}
bool FromJson(std::string_view text, Game_Data& out, std::string& error, std::vector<std::string>* issues,
              bool utf8Checked) {
  return ParseRecord(text, out, error, issues, utf8Checked);
}
bool FromJson(std::string_view text, Stage_Datas& out, std::string& error, std::vector<std::string>* issues,
              bool utf8Checked) {
  return ParseRecord(text, out, error, issues, utf8Checked);
}

namespace detail {

bool FromJsonGeneral(std::string_view text, Player_Data& out, std::string& error, std::vector<std::string>* issues) {
  return ParseRecord(text, out, error, issues, false, false);
}
bool FromJsonGeneral(std::string_view text, Game_Data& out, std::string& error, std::vector<std::string>* issues) {
  return ParseRecord(text, out, error, issues, false, false);
}
bool FromJsonGeneral(std::string_view text, Stage_Datas& out, std::string& error, std::vector<std::string>* issues) {
  return ParseRecord(text, out, error, issues, false, false);
}

}  // namespace detail

}  // namespace game_data
