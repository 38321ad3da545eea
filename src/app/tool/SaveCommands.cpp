// longshot-tool save decode|encode: the player and game save files.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tool/Commands.h"
#include "game/data/GameRecords.h"
#include "game/data/RecordJson.h"
#include "game/data/SaveFile.h"
#include "platform/core/FileSystem.h"

namespace tool {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "longshot-tool: %s\n", message.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: longshot-tool save decode FILE [--pretty]\n"
               "       longshot-tool save encode player|game JSON_FILE OUT_FILE\n");
  return 2;
}

int Decode(const std::string& path, bool pretty) {
  auto bytes = eng::fs::ReadFile(path);
  if (!bytes) return Fail("cannot read " + path);
  game_data::DecodedSave decoded = game_data::DecodeSaveFile(*bytes);
  if (decoded.status == game_data::DecodedSave::Status::Broken) return Fail(path + ": " + decoded.error);
  std::string text = decoded.json;  // empty for Status::Empty: the game reads that as defaults
  if (pretty && !text.empty()) {
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Fail(path + ": the stored text is not valid JSON");
    text = doc.dump(2);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

template <class Record>
int Encode(const std::string& jsonPath, const std::string& outPath) {
  auto json = eng::fs::ReadFile(jsonPath);
  if (!json) return Fail("cannot read " + jsonPath);
  Record record;
  std::string error;
  std::vector<std::string> issues;
  if (!game_data::FromJson(*json, record, error, &issues)) return Fail(jsonPath + ": " + error);
  if (!issues.empty()) {
    std::string more = issues.size() > 1 ? " (and " + std::to_string(issues.size() - 1) + " more)" : "";
    return Fail(jsonPath + ": " + issues.front() + more);
  }
  std::string bytes = game_data::EncodeSaveFile(game_data::ToJson(record));
  if (bytes.empty()) return Fail("cannot encrypt the record");
  if (!eng::fs::WriteFileAtomic(outPath, bytes)) return Fail("cannot write " + outPath);
  return 0;
}

}  // namespace

int RunSave(const Args& args) {
  if (!args.empty() && args[0] == "decode") {
    std::vector<std::string> files;
    bool pretty = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--pretty") {
        pretty = true;
      } else {
        files.push_back(args[i]);
      }
    }
    if (files.size() != 1) return Usage();
    return Decode(files[0], pretty);
  }
  if (!args.empty() && args[0] == "encode" && args.size() == 4) {
    if (args[1] == "player") return Encode<Player_Data>(args[2], args[3]);
    if (args[1] == "game") return Encode<Game_Data>(args[2], args[3]);
  }
  return Usage();
}

}  // namespace tool
