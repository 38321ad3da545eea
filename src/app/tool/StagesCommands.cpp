// longshot-tool stages validate: checks a stage list the way the game reads it.
// Problems are listed on stdout, one per line, each naming its stage.
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tool/Commands.h"
#include "game/data/GameRecords.h"
#include "game/data/RecordJson.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

namespace tool {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "longshot-tool: %s\n", message.c_str());
  return 1;
}

// "stage 12" for the element at `index` of the text's "datas" array, or
// "datas[3]" when that element has no stage number to go by.
std::string LabelOf(const nlohmann::json& doc, std::size_t index) {
  if (doc.is_object() && doc.contains("datas") && doc["datas"].is_array() && index < doc["datas"].size()) {
    const auto& item = doc["datas"][index];
    if (item.is_object() && item.contains("stage") && item["stage"].is_number_integer())
      return "stage " + std::to_string(item["stage"].get<long long>());
  }
  return "datas[" + std::to_string(index) + "]";
}

// Issues from the reader read "datas[3].score: expected ..."; put the stage number in front.
std::string LabelIssue(const nlohmann::json& doc, const std::string& issue) {
  const std::string prefix = "datas[";
  if (issue.compare(0, prefix.size(), prefix) != 0) return issue;
  std::size_t close = issue.find(']');
  if (close == std::string::npos) return issue;
  std::size_t index = std::stoul(issue.substr(prefix.size(), close - prefix.size()));
  std::string rest = issue.substr(close + 1);
  if (!rest.empty() && rest[0] == '.') rest.erase(0, 1);
  return LabelOf(doc, index) + ": " + rest;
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
  if (args.empty() || args[0] != "validate" || args.size() > 2) {
    std::fprintf(stderr, "usage: longshot-tool stages validate [PATH]\n");
    return 2;
  }
  std::string path;
  if (args.size() == 2) {
    path = args[1];
  } else {
    eng::InitAppFacts();
    auto resolved = eng::ResolveResourcePath("Csv/stage", {".txt", ".csv", ".json", ".bytes", ".tsv", ""});
    if (!resolved) return Fail("no stage list resource Csv/stage under " + eng::AppFacts::Instance().assetsPath);
    path = *resolved;
  }
  auto text = eng::fs::ReadFile(path);
  if (!text) return Fail("cannot read " + path);
  std::string_view json = *text;
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);

  Stage_Datas list;
  std::string error;
  std::vector<std::string> issues;
  if (!game_data::FromJson(json, list, error, &issues)) return Fail(path + ": " + error);
  // Only for naming stages in the reader's issues; the checks use what the game read.
  auto doc = nlohmann::json::parse(json, nullptr, false);

  std::vector<std::string> problems;
  for (const auto& issue : issues) problems.push_back(LabelIssue(doc, issue));
  if (list.datas.empty()) problems.push_back("the list holds no stages");
  for (auto& p : CheckStages(list)) problems.push_back(std::move(p));

  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty())
    return Fail(path + ": " + std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems"));
  std::printf("%s: %zu stages, no problems\n", path.c_str(), list.datas.size());
  return 0;
}

}  // namespace tool
