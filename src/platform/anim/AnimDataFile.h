#pragma once
// Reading of the anim module's data files (clips, state graphs): JSON with
// comments, by resource path, with errors that name the file and the key.
// Internal to the module. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::animdata {

// The parsed JSON object of `resourcePath`, or nothing (logged: missing file,
// malformed JSON, or not an object). `kind` names the resource in messages.
std::optional<nlohmann::json> LoadObject(const std::string& resourcePath, std::string_view kind);

// Logs "<source>: <key>: expected <expected>, found <found JSON>".
void Bad(const std::string& source, const std::string& key, std::string_view expected, const nlohmann::json& found);
// Logs "<source>: <what>".
void Error(const std::string& source, const std::string& what);

// Logs every key of `obj` that is not in `known` (a typo would otherwise be
// silently ignored); `where` prefixes the key ("tracks[0].").
void CheckKeys(const std::string& source, const nlohmann::json& obj, std::initializer_list<std::string_view> known,
               const std::string& where = {});

// Reads an optional number / boolean / text member; an absent key keeps `out`,
// a key of the wrong kind is logged and keeps `out`. Returns true when read.
bool ReadNumber(const std::string& source, const nlohmann::json& obj, const char* key, float& out,
                const std::string& where = {});
bool ReadBool(const std::string& source, const nlohmann::json& obj, const char* key, bool& out,
              const std::string& where = {});
bool ReadText(const std::string& source, const nlohmann::json& obj, const char* key, std::string& out,
              const std::string& where = {});

}  // namespace eng::animdata
