// longshot-tool info: decodes an info file to JSON and encodes one from JSON.
//
//   info decode FILE --record NAME
//   info encode --record NAME JSON_FILE OUT_FILE
//
// NAME is CommonAppInfo, CommonUserInfo, CommonGameInfo, AppInfo, UserInfo or
// GameInfo. The JSON holds "version" (text or null), "extra" (object of texts or
// null), "bool", "int", "float", "string" (objects in file order) and, for
// UserInfo only, "items" (item kind code -> count). Floats print as the shortest
// text that reads back to the same float32; non-finite ones as "NaN",
// "Infinity" or "-Infinity".
#include "app/tool/InfoCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/shell/CFunc.h"
#include "framework/storage/CMsgPackSerializer.h"

namespace tool {
namespace {

using Json = nlohmann::ordered_json;

// Selects the class to deserialize when decoding. When encoding, only User makes a difference: it
// allows items and picks the class that is written.
enum class RecordKind { CommonApp, CommonUser, CommonGame, App, User, Game };

// Names are matched exactly, including case. A new record kind needs an entry here and a case in
// DecodeRecord.
const std::pair<const char*, RecordKind> kRecordNames[] = {
    {"CommonAppInfo", RecordKind::CommonApp}, {"CommonUserInfo", RecordKind::CommonUser},
    {"CommonGameInfo", RecordKind::CommonGame}, {"AppInfo", RecordKind::App},
    {"UserInfo", RecordKind::User},           {"GameInfo", RecordKind::Game}};

// The positional arguments and the value of --record.
struct ParsedArgs {
  // Leaves out the command word, so index 0 is the first file.
  std::vector<std::string> positional;
  // When --record is given more than once, the last one wins.
  std::optional<std::string> record;
  // Empty means the parse succeeded, and only then is `record` sure to hold a value.
  std::string error;
};

// Starts at index 1 because args[0] is the command word. Options may stand before, between or
// after the files. The word after --record is taken as it is, even if it starts with "--", and is
// left for the name lookup to refuse. The early returns keep the first error from being replaced
// by the one about a missing --record.
ParsedArgs ParseArgs(const Args& args) {
  ParsedArgs parsed;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--record") {
      if (i + 1 >= args.size()) {
        parsed.error = "--record needs a record name";
        return parsed;
      }
      parsed.record = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      parsed.error = "unknown option " + args[i];
      return parsed;
    } else {
      parsed.positional.push_back(args[i]);
    }
  }
  if (!parsed.record) parsed.error = "--record NAME is required";
  return parsed;
}

// An unknown name gives nullopt, which RunInfo reports as wrong usage.
std::optional<RecordKind> FindRecordKind(const std::string& name) {
  for (const auto& [recordName, kind] : kRecordNames)
    if (name == recordName) return kind;
  return std::nullopt;
}

// Widening a float straight to double would show digits the float never meant: 0.1f would print as
// 0.10000000149011612. So the float is first written as its shortest text, "0.1", and that text is
// read back as a double, which prints as 0.1. NaN and the infinities become texts because JSON has
// no numbers for them.
Json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[32];
  auto result = std::to_chars(text, text + sizeof(text), value);
  double shortest = 0;
  std::from_chars(text, result.ptr, shortest);
  return shortest;
}

// The ordered JSON type keeps insertion order, so keys come out in the order the map iterates.
// `convert` turns one stored value into JSON.
template <typename Map>
Json TextMapToJson(const Map& map, auto convert) {
  Json object = Json::object();
  for (const auto& [key, value] : map) object[key] = convert(value);
  return object;
}

// An absent version or extra list is written as null, which keeps it distinct from an empty text
// or an empty object, and JsonToRecord reads null back as absent. With `items` null the "items"
// key is left out altogether, while an empty item map still prints as {}.
Json RecordToJson(const CInfoRecordBase& record, const CItemCountMap* items) {
  Json json = Json::object();
  const auto& version = record.m_stVersion;
  json["version"] = version.m_oVersion ? Json(*version.m_oVersion) : Json(nullptr);
  json["extra"] = version.m_oExtraInfoList
                      ? TextMapToJson(*version.m_oExtraInfoList, [](const std::string& s) { return Json(s); })
                      : Json(nullptr);
  json["bool"] = TextMapToJson(record.m_oBoolList, [](bool b) { return Json(b); });
  json["int"] = TextMapToJson(record.m_oIntList, [](std::int32_t n) { return Json(n); });
  json["float"] = TextMapToJson(record.m_oFloatList, FloatToJson);
  json["string"] = TextMapToJson(record.m_oStringList, [](const std::string& s) { return Json(s); });
  if (items) {
    Json object = Json::object();
    // JSON keys must be texts, so the enum goes out as its decimal number, the form JsonToRecord
    // parses back.
    for (const auto& [kind, count] : *items) object[std::to_string(static_cast<int>(kind))] = count;
    json["items"] = object;
  }
  return json;
}

// The parser stores non-negative integers as unsigned, and is_number_integer accepts both forms,
// so the unsigned case is tested first: 18446744073709551615 read as a signed 64-bit value would
// turn into -1 and pass the range check. 2147483647 is accepted, 2147483648 is refused, and 3.0 is
// refused because it is a real number.
std::optional<std::int32_t> JsonToInt32(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  auto n = value.get<std::int64_t>();
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

// Accepts the three texts FloatToJson writes, spelt exactly so, besides plain numbers. An integer
// such as 3 is fine too and becomes 3.0f.
std::optional<float> JsonToFloat(const Json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (value == "Infinity") return std::numeric_limits<float>::infinity();
  if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// Fills `record` (a CUserInfo holds every field any record has) from the JSON;
// false with `error` naming the key when the JSON does not fit the record.
bool JsonToRecord(const Json& json, bool allowItems, CUserInfo& record, std::string& error) {
  if (!json.is_object()) {
    error = "the JSON must be an object";
    return false;
  }
  // Returns false so that callers can set the message and leave in one statement. Nested values
  // are named by a dotted path, as in "int.level" should be a 32-bit integer.
  auto fail = [&](const std::string& where, const char* expected) {
    error = "\"" + where + "\" should be " + expected;
    return false;
  };
  // Shared by the typed maps. `convert` gives an empty optional for a value of the wrong type, and
  // the first such value stops the copy. Entries set before it stay in the map, so a record is
  // usable only when JsonToRecord returns true.
  auto textMap = [&](const Json& object, const std::string& name, auto& map, auto convert, const char* expected) {
    if (!object.is_object()) return fail(name, "an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
      auto value = convert(it.value());
      if (!value) return fail(name + "." + it.key(), expected);
      map.Set(it.key(), *value);
    }
    return true;
  };
  // Set before the loop so that "version" and "extra" can override it; a JSON lacking those keys
  // keeps what this constructor gives. That differs from an explicit null, which clears the field.
  record.m_stVersion = STVersion("1.0.0");
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    bool ok = true;
    if (key == "version") {
      if (value.is_null()) {
        record.m_stVersion.m_oVersion.reset();
      } else if (value.is_string()) {
        record.m_stVersion.m_oVersion = value.get<std::string>();
      } else {
        ok = fail(key, "a text or null");
      }
    } else if (key == "extra") {
      if (value.is_null()) {
        record.m_stVersion.m_oExtraInfoList.reset();
      } else {
        // The optional must hold a map before textMap is handed a reference into it.
        record.m_stVersion.m_oExtraInfoList = CStringMap{};
        ok = textMap(value, key, *record.m_stVersion.m_oExtraInfoList,
                     [](const Json& v) { return v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt; },
                     "a text");
      }
    } else if (key == "bool") {
      ok = textMap(value, key, record.m_oBoolList,
                   [](const Json& v) { return v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt; },
                   "true or false");
    } else if (key == "int") {
      ok = textMap(value, key, record.m_oIntList, JsonToInt32, "a 32-bit integer");
    } else if (key == "float") {
      ok = textMap(value, key, record.m_oFloatList, JsonToFloat, "a number");
    } else if (key == "string") {
      ok = textMap(value, key, record.m_oStringList,
                   [](const Json& v) { return v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt; },
                   "a text");
    } else if (key == "items" && allowItems) {
      if (!value.is_object()) return fail(key, "an object");
      for (auto item = value.begin(); item != value.end(); ++item) {
        std::int32_t kind = 0;
        const std::string& code = item.key();
        auto parsed = std::from_chars(code.data(), code.data() + code.size(), kind);
        // The whole key has to be a number: "12x" parses as 12 but stops at the x, and an empty
        // key fails outright, so both are refused.
        if (parsed.ec != std::errc() || parsed.ptr != code.data() + code.size())
          return fail("items." + code, "keyed by an item kind code");
        auto count = JsonToInt32(item.value());
        if (!count) return fail("items." + code, "a 32-bit integer");
        // Different key texts can name the same kind: "7" and "07" both parse to 7, and the second
        // one is reported here instead of silently replacing the first count.
        if (!record.m_oNumItemsList.TryAdd(static_cast<EItemKinds>(kind), *count)) {
          error = "item kind " + code + " appears twice";
          return false;
        }
      }
    } else {
      // "items" also lands here when the record is not UserInfo, hence the extra hint. Refusing
      // unknown keys keeps a misspelt one from being dropped unnoticed.
      error = "unknown key \"" + key + "\"" + (key == "items" ? " (only UserInfo has items)" : "");
      return false;
    }
    if (!ok) return false;
  }
  return true;
}

// The object keeps its concrete class behind the base pointer, which Decode relies on to find the
// item counts. Null with an empty `error` means the file held nil rather than bad data.
std::unique_ptr<CInfoRecordBase> DecodeRecord(RecordKind kind, const std::vector<std::uint8_t>& bytes,
                                              std::string& error) {
  switch (kind) {
    case RecordKind::CommonApp: return CMsgPackSerializer::Deserialize<CCommonAppInfo>(bytes, &error);
    case RecordKind::CommonUser: return CMsgPackSerializer::Deserialize<CCommonUserInfo>(bytes, &error);
    case RecordKind::CommonGame: return CMsgPackSerializer::Deserialize<CCommonGameInfo>(bytes, &error);
    case RecordKind::App: return CMsgPackSerializer::Deserialize<CAppInfo>(bytes, &error);
    case RecordKind::User: return CMsgPackSerializer::Deserialize<CUserInfo>(bytes, &error);
    case RecordKind::Game: return CMsgPackSerializer::Deserialize<CGameInfo>(bytes, &error);
  }
  return nullptr;
}

// Goes from Base64 text to bytes to a record to JSON. A wrong number of files is a usage error;
// failures in the later steps are reported against the path.
int Decode(const ParsedArgs& parsed, RecordKind kind) {
  if (parsed.positional.size() != 1) return UsageError("info decode takes one FILE");
  const std::string& path = parsed.positional[0];
  auto text = ReadInput(path);
  if (!text) return 1;
  auto bytes = CFunc::DecodeBase64(*text);
  if (!bytes) return Fail(path, "the file is not Base64 text");
  std::string error;
  auto record = DecodeRecord(kind, *bytes, error);
  if (!record) return Fail(path, error.empty() ? "the file holds no record (nil)" : error);
  // The cast gives null for a record that is no CUserInfo, and RecordToJson then omits "items".
  auto* user = dynamic_cast<CUserInfo*>(record.get());
  // Texts in a record may hold invalid UTF-8, on which dump would throw by default. The replace
  // handler puts U+FFFD in place of the bad bytes, so such a text does not encode back to the same
  // bytes.
  std::string out =
      RecordToJson(*record, user ? &user->m_oNumItemsList : nullptr).dump(2, ' ', false, Json::error_handler_t::replace);
  std::printf("%s\n", out.c_str());
  return 0;
}

// The JSON is checked in full before the output is written, so a bad input leaves an existing
// OUT_FILE as it was.
int Encode(const ParsedArgs& parsed, RecordKind kind) {
  if (parsed.positional.size() != 2) return UsageError("info encode takes JSON_FILE and OUT_FILE");
  const std::string& jsonPath = parsed.positional[0];
  const std::string& outPath = parsed.positional[1];
  auto text = ReadInput(jsonPath);
  if (!text) return 1;
  // With exceptions turned off, a syntax error gives a discarded value, which has to be tested
  // before use.
  Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) return Fail(jsonPath, "not valid JSON");
  CUserInfo record;
  std::string error;
  if (!JsonToRecord(json, kind == RecordKind::User, record, error)) return Fail(jsonPath, error);

  // The maps go to the file exactly as given. The app records' hooks would
  // rewrite their time texts, so every standard record is written through the
  // framework user record, which has the same layout and no hooks.
  std::vector<std::uint8_t> bytes;
  if (kind == RecordKind::User) {
    bytes = CMsgPackSerializer::Serialize(record);
  } else {
    CCommonUserInfo standard;
    // Assigning through the base references copies just the fields the records share. No item
    // counts are lost, since JsonToRecord refuses "items" for these kinds.
    static_cast<CInfoRecordBase&>(standard) = static_cast<const CInfoRecordBase&>(record);
    bytes = CMsgPackSerializer::Serialize(standard);
  }
  if (!CFunc::WriteSecurityBytes(outPath, bytes)) return Fail(outPath, "cannot write the file");
  return 0;
}

}  // namespace

// The command word is checked first, so a misspelt command is reported ahead of any option error.
// The parse error must be checked before the record name is read, because the name may be missing
// when parsing failed.
int RunInfo(const Args& args) {
  if (args.empty()) return UsageError("info needs decode or encode");
  const std::string& command = args[0];
  if (command != "decode" && command != "encode") return UsageError("unknown info command '" + command + "'");
  ParsedArgs parsed = ParseArgs(args);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  auto kind = FindRecordKind(*parsed.record);
  if (!kind) return UsageError("unknown record '" + *parsed.record + "'");
  return command == "decode" ? Decode(parsed, *kind) : Encode(parsed, *kind);
}

}  // namespace tool
