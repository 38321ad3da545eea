/*
 * Turns a resource path into a checked JSON object and offers typed readers for its members.
 * Loading gives up at the first failure, while the readers log a wrong member and let the caller
 * go on with its default. Callers pass the source and a key prefix along, so each message points
 * at the exact place in the data.
 */
#include "platform/anim/AnimDataFile.h"

#include <cmath>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace eng::animdata {

std::optional<nlohmann::json> LoadObject(const std::string& resourcePath, std::string_view kind) {
  // The empty suffix beside .json lets a path that already has its extension resolve too.
  auto file = ResolveResourcePath(resourcePath, {".json", ""});
  if (!file) {
    LogError(std::string(kind) + " '" + resourcePath + "': no such file under the assets folder");
    return std::nullopt;
  }
  auto text = fs::ReadFile(*file);
  if (!text) {
    LogError(std::string(kind) + " '" + resourcePath + "': cannot read " + *file);
    return std::nullopt;
  }
  nlohmann::json j;
  try {
    // The third argument makes syntax errors throw, which the handler below turns into a logged
    // empty result.
    j = nlohmann::json::parse(*text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    LogError(resourcePath + ": malformed JSON: " + e.what());
    return std::nullopt;
  }
  if (!j.is_object()) {
    LogError(resourcePath + ": expected a JSON object at the top, found " + std::string(j.type_name()));
    return std::nullopt;
  }
  return j;
}

void Bad(const std::string& source, const std::string& key, std::string_view expected, const nlohmann::json& found) {
  LogError(source + ": " + key + ": expected " + std::string(expected) + ", found " + found.dump());
}

void Error(const std::string& source, const std::string& what) { LogError(source + ": " + what); }

void CheckKeys(const std::string& source, const nlohmann::json& obj, std::initializer_list<std::string_view> known,
               const std::string& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    // This only reports and leaves the object unchanged. With prefix "tracks[0]." a key "pth" is
    // logged as "tracks[0].pth".
    for (std::string_view k : known) ok = ok || it.key() == k;
    if (!ok) Error(source, where + it.key() + ": unknown key (ignored)");
  }
}

bool ReadNumber(const std::string& source, const nlohmann::json& obj, const char* key, float& out,
                const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  // Whole numbers pass as well, so 2 and 2.0 are both accepted, but a quoted "2" is refused.
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Bad(source, where + key, "a number", *it);
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadBool(const std::string& source, const nlohmann::json& obj, const char* key, bool& out,
              const std::string& where) {
  auto it = obj.find(key);
  // False stands for both an absent and a wrong member; only the second is logged, so callers
  // can't tell them apart.
  if (it == obj.end()) return false;
  if (!it->is_boolean()) {
    Bad(source, where + key, "true or false", *it);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadText(const std::string& source, const nlohmann::json& obj, const char* key, std::string& out,
              const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_string()) {
    Bad(source, where + key, "a text", *it);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace eng::animdata
