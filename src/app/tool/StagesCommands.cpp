// longshot-tool stages import FILE: the same checks, then the list replaces the
// shipped one (written compact and atomically; a list with problems changes nothing).
// longshot-tool stages validate: checks a stage list the way the game reads it,
// and against the scene content of the assets folder (--assets, or the usual
// search): every map number names a map template whose spawn points reach each
// placement's `pos`, and every `num` a target template. Findings are listed on stdout as "FILE: stage N: problem", one per line, then
// a summary line "FILE: ..." on the same stream; any finding exits with 1.
#include "app/tool/StagesCommands.h"

#include <cstdio>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/GameRecords.h"
#include "game/data/RecordJson.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

namespace tool {
namespace {

// "stage 12" for the element at `index` of the text's "datas" array, or
// "datas[3]" when that element has no stage number to go by.
std::string LabelOf(const nlohmann::ordered_json& doc, std::size_t index) {
  if (doc.is_object() && doc.contains("datas") && doc["datas"].is_array() && index < doc["datas"].size()) {
    const auto& item = doc["datas"][index];
    if (item.is_object() && item.contains("stage") && item["stage"].is_number_integer())
      return "stage " + std::to_string(item["stage"].get<long long>());
  }
  return "datas[" + std::to_string(index) + "]";
}

// Issues from the reader read "datas[3].score: expected ..."; put the stage number in front.
std::string LabelIssue(const nlohmann::ordered_json& doc, const std::string& issue) {
  const std::string prefix = "datas[";
  if (issue.compare(0, prefix.size(), prefix) != 0) return issue;
  std::size_t close = issue.find(']');
  if (close == std::string::npos) return issue;
  std::size_t index = std::stoul(issue.substr(prefix.size(), close - prefix.size()));
  std::string rest = issue.substr(close + 1);
  if (!rest.empty() && rest[0] == '.') rest.erase(0, 1);
  return LabelOf(doc, index) + ": " + rest;
}

// The scene content a stage list names, read from the assets folder: the
// spawn points of each map template ("Prefabs/Map/map_N", every node below its
// "obj_pos") and whether each target template ("Prefabs/Target/obj_NNN") exists.
class SceneContent {
 public:
  // Spawn points of map `map`, or nullopt without a template.
  std::optional<int> MapPoints(int map) {
    auto it = maps_.find(map);
    if (it != maps_.end()) return it->second;
    std::optional<int> points;
    if (auto doc = Read("Prefabs/Map/map_" + std::to_string(map))) {
      std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& node) -> const nlohmann::json* {
        if (node.is_object() && node.value("name", "") == "obj_pos") return &node;
        if (node.is_object() && node.contains("children") && node["children"].is_array())
          for (const auto& child : node["children"])
            if (auto* hit = find(child)) return hit;
        return nullptr;
      };
      std::function<int(const nlohmann::json&)> count = [&](const nlohmann::json& node) {
        int n = 0;
        if (node.is_object() && node.contains("children") && node["children"].is_array())
          for (const auto& child : node["children"]) n += 1 + count(child);
        return n;
      };
      const nlohmann::json* pos = find(*doc);
      points = pos != nullptr ? count(*pos) : 0;
    }
    maps_[map] = points;
    return points;
  }
  bool HasTarget(int num) {
    auto it = targets_.find(num);
    if (it != targets_.end()) return it->second;
    char key[40];
    std::snprintf(key, sizeof(key), "Prefabs/Target/obj_%03d", num);
    return targets_[num] = eng::ResolveResourcePath(key, {".json"}).has_value();
  }

 private:
  static std::optional<nlohmann::json> Read(const std::string& resource) {
    auto path = eng::ResolveResourcePath(resource, {".json"});
    if (!path) return std::nullopt;
    auto text = eng::fs::ReadFile(*path);
    if (!text) return std::nullopt;
    auto doc = nlohmann::json::parse(*text, nullptr, false, true);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
  }
  std::map<int, std::optional<int>> maps_;
  std::map<int, bool> targets_;
};

std::vector<std::string> CheckContent(const Stage_Datas& list) {
  std::vector<std::string> problems;
  SceneContent content;
  for (const Stage_Data& s : list.datas) {
    std::string label = "stage " + std::to_string(s.stage);
    auto add = [&](const std::string& what) { problems.push_back(label + ": " + what); };
    int points = -1;  // -1: no map template to check against
    if (s.map >= 0) {
      points = content.MapPoints(s.map).value_or(-1);
      if (points < 0) add("map " + std::to_string(s.map) + " has no template Prefabs/Map/map_" + std::to_string(s.map));
    }
    for (std::size_t k = 0; k < s.spawn.size(); ++k) {
      const Spawn_Info& p = s.spawn[k];
      std::string at = "spawn[" + std::to_string(k) + "]";
      if (points >= 0 && p.pos >= points)
        add(at + ": pos " + std::to_string(p.pos) + " is beyond the " + std::to_string(points) + " spawn points of map " +
            std::to_string(s.map));
      if (p.num >= 0 && !content.HasTarget(p.num)) {
        char key[40];
        std::snprintf(key, sizeof(key), "obj_%03d", p.num);
        add(at + ": num " + std::to_string(p.num) + " has no target template Prefabs/Target/" + key);
      }
    }
  }
  return problems;
}

std::vector<std::string> CheckStages(const Stage_Datas& list) {
  std::vector<std::string> problems;
  std::map<int, std::size_t> seen;  // stage number -> count
  for (const Stage_Data& s : list.datas) {
    std::string label = "stage " + std::to_string(s.stage);
    auto add = [&](const std::string& what) { problems.push_back(label + ": " + what); };
    if (++seen[s.stage] == 2) add("the stage number is used more than once (the game only finds the first)");
    if (s.stage < 1) add("the stage number must be 1 or more");
    if (s.score <= 0) add("score is " + std::to_string(s.score) + ", it must be above 0");
    if (s.bullet <= 0) add("bullet is " + std::to_string(s.bullet) + ", it must be above 0");
    int gun = static_cast<int>(s.eGun), mode = static_cast<int>(s.mode);
    if (gun != 0 && gun != 1) add("eGun is " + std::to_string(gun) + ", it must be 0 (sniper) or 1 (shotgun)");
    if (mode != 0 && mode != 1) add("mode is " + std::to_string(mode) + ", it must be 0 (normal) or 1 (time)");
    if (s.map < 0) add("map is " + std::to_string(s.map) + ", it must be 0 or more");
    if (s.spawn.empty()) add("no targets are placed (spawn is empty)");
    for (std::size_t k = 0; k < s.spawn.size(); ++k) {
      const Spawn_Info& p = s.spawn[k];
      std::string at = "spawn[" + std::to_string(k) + "]";
      if (p.num < 0) add(at + ": num is " + std::to_string(p.num) + ", it must be 0 or more");
      if (p.pos < 0) add(at + ": pos is " + std::to_string(p.pos) + ", it must be 0 or more");
    }
  }
  return problems;
}

// Checks the stage list at `path` (empty: the shipped one) and prints the
// findings; `list` holds what the game reads. Returns the exit status.
int Validate(std::string path, Stage_Datas& list) {
  if (path.empty()) {
    auto resolved = eng::ResolveResourcePath("Csv/stage", {".txt", ".csv", ".json", ".bytes", ".tsv", ""});
    if (!resolved) return Fail("Csv/stage", "no such stage list resource under " + eng::AppFacts::Instance().assetsPath);
    path = *resolved;
  }
  auto text = ReadInput(path);
  if (!text) return 1;
  std::string_view json = *text;
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);

  std::string error;
  std::vector<std::string> issues;
  if (!game_data::FromJson(json, list, error, &issues)) return Fail(path, error);
  // For naming stages in the reader's issues and for the keys it skipped; the
  // checks use what the game read.
  auto doc = nlohmann::ordered_json::parse(json, nullptr, false);

  std::vector<std::string> problems;
  for (const auto& issue : issues) problems.push_back(LabelIssue(doc, issue));
  for (const auto& key : UnknownKeys(doc, nlohmann::ordered_json::parse(game_data::ToJson(list))))
    problems.push_back(LabelIssue(doc, key + ": unknown key (the game ignores it)"));
  if (list.datas.empty()) problems.push_back("the list holds no stages");
  for (auto& p : CheckStages(list)) problems.push_back(std::move(p));
  for (auto& p : CheckContent(list)) problems.push_back(std::move(p));

  for (const auto& p : problems) std::printf("%s: %s\n", path.c_str(), p.c_str());
  if (!problems.empty()) {
    std::printf("%s: %zu %s\n", path.c_str(), problems.size(), problems.size() == 1 ? "problem" : "problems");
    return 1;
  }
  std::printf("%s: %zu stages, no problems\n", path.c_str(), list.datas.size());
  return 0;
}

// Installs a list that passed Validate as the shipped stage list, in the
// compact form the editor writes (atomically: the old list stays on failure).
int Import(const std::string& path) {
  Stage_Datas list;
  if (int status = Validate(path, list); status != 0) {
    std::printf("%s: not imported\n", path.c_str());
    return status;
  }
  auto resolved = eng::ResolveResourcePath("Csv/stage", {".json"});
  std::string target = resolved ? *resolved : eng::fs::Join(eng::AppFacts::Instance().assetsPath, "Csv/stage.json");
  eng::fs::CreateDirectories(eng::fs::ParentPath(target));
  if (!eng::fs::WriteFileAtomic(target, game_data::ToJson(list))) return Fail(target, "cannot be written");
  std::printf("%s: %zu stages installed as %s\n", path.c_str(), list.datas.size(), target.c_str());
  return 0;
}

}  // namespace

int RunStages(const Args& args) {
  if (args.empty() || (args[0] != "validate" && args[0] != "import")) return UsageError("stages needs validate or import");
  eng::InitAppFacts();
  if (args[0] == "import") {
    if (args.size() != 2) return UsageError("stages import takes one FILE");
    return Import(args[1]);
  }
  if (args.size() > 2) return UsageError("stages validate takes at most one FILE");
  Stage_Datas list;
  return Validate(args.size() == 2 ? args[1] : std::string(), list);
}

}  // namespace tool
