// longshot-tool stages validate: checks a stage list the way the game reads it.
// Findings are listed on stdout as "FILE: stage N: problem", one per line, then
// a summary line "FILE: ..." on the same stream; any finding exits with 1.
// Besides the fields it checks the content a stage names: its map template
// (Prefabs/Map/map_N, with a "start_pos" and spawn points below "obj_pos"), its
// target templates (Prefabs/Target/obj_NNN) and each placement's spawn point.
#include "app/tool/StagesCommands.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/GameRecords.h"
#include "game/data/RecordJson.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"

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

// The node named `name` in a template's tree (depth first), or null.
const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name) {
  if (!node.is_object()) return nullptr;
  if (node.value("name", "") == name) return &node;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& child : *it)
      if (const nlohmann::json* found = FindNode(child, name)) return found;
  return nullptr;
}

std::size_t CountBelow(const nlohmann::json& node) {
  std::size_t count = 0;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& child : *it) count += 1 + CountBelow(child);
  return count;
}

std::string TargetKey(int num) {
  char key[48];
  std::snprintf(key, sizeof(key), "obj_%03d", num);
  return key;
}

// What the stage list needs of the shipped templates, looked up once each.
class Content {
 public:
  struct Map {
    bool exists = false;
    bool hasStart = false;
    std::size_t spawnPoints = 0;  // every node below "obj_pos", as stage play numbers them
  };
  const Map& MapOf(int index) {
    auto it = maps_.find(index);
    if (it != maps_.end()) return it->second;
    Map map;
    if (auto tree = Load("Prefabs/Map/map_" + std::to_string(index))) {
      map.exists = true;
      map.hasStart = FindNode(*tree, "start_pos") != nullptr;
      if (const nlohmann::json* pos = FindNode(*tree, "obj_pos")) map.spawnPoints = CountBelow(*pos);
    }
    return maps_.emplace(index, map).first->second;
  }
  bool TargetExists(int num) {
    auto it = targets_.find(num);
    if (it != targets_.end()) return it->second;
    return targets_.emplace(num, Load("Prefabs/Target/" + TargetKey(num)) != nullptr).first->second;
  }

 private:
  static std::shared_ptr<const nlohmann::json> Load(const std::string& path) {
    if (!eng::ResolveResourcePath(path, {".json"})) return nullptr;
    eng::LogCapture quiet;  // a broken template is reported as a finding
    return eng::LoadTemplate(path);
  }
  std::map<int, Map> maps_;
  std::map<int, bool> targets_;
};

std::vector<std::string> CheckContent(const Stage_Datas& list) {
  std::vector<std::string> problems;
  Content content;
  for (const Stage_Data& s : list.datas) {
    std::string label = "stage " + std::to_string(s.stage);
    auto add = [&](const std::string& what) { problems.push_back(label + ": " + what); };
    if (s.map < 0) continue;
    const Content::Map& map = content.MapOf(s.map);
    std::string mapName = "map_" + std::to_string(s.map);
    if (!map.exists) {
      add("map " + std::to_string(s.map) + ": there is no template Prefabs/Map/" + mapName);
    } else {
      if (!map.hasStart) add(mapName + " has no start_pos");
      if (map.spawnPoints == 0) add(mapName + " has no spawn points below obj_pos");
    }
    for (std::size_t k = 0; k < s.spawn.size(); ++k) {
      const Spawn_Info& p = s.spawn[k];
      std::string at = "spawn[" + std::to_string(k) + "]";
      if (p.num >= 0 && !content.TargetExists(p.num))
        add(at + ": num " + std::to_string(p.num) + ": there is no target template Prefabs/Target/" + TargetKey(p.num));
      if (map.exists && map.spawnPoints > 0 && p.pos >= 0 && static_cast<std::size_t>(p.pos) >= map.spawnPoints)
        add(at + ": pos " + std::to_string(p.pos) + ": " + mapName + " has spawn points 0 to " +
            std::to_string(map.spawnPoints - 1));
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

}  // namespace

int RunStages(const Args& args) {
  if (args.empty() || args[0] != "validate") return UsageError("stages needs validate");
  if (args.size() > 2) return UsageError("stages validate takes at most one FILE");
  std::string path;
  eng::InitAppFacts();  // the content checks read the templates under the assets folder
  if (args.size() == 2) {
    path = args[1];
  } else {
    auto resolved = eng::ResolveResourcePath("Csv/stage", {".txt", ".csv", ".json", ".bytes", ".tsv", ""});
    if (!resolved) return Fail("Csv/stage", "no such stage list resource under " + eng::AppFacts::Instance().assetsPath);
    path = *resolved;
  }
  auto text = ReadInput(path);
  if (!text) return 1;
  std::string_view json = *text;
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);

  Stage_Datas list;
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

}  // namespace tool
