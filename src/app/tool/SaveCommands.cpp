// longshot-tool save decode|encode: the player and game save files.
#include "app/tool/SaveCommands.h"

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/GameRecords.h"
#include "game/data/RecordJson.h"
#include "game/data/SaveFile.h"
#include "platform/core/FileSystem.h"

namespace tool {
namespace {

int Decode(const std::string& path, bool pretty) {
  auto bytes = ReadInput(path);
  if (!bytes) return 1;
  game_data::DecodedSave decoded = game_data::DecodeSaveFile(*bytes);
  if (decoded.status == game_data::DecodedSave::Status::Broken) return Fail(path, decoded.error);
  // The game stops reading at the stream's end; a file with more is not one it wrote.
  if (decoded.trailingBytes > 0)
    return Fail(path, std::to_string(decoded.trailingBytes) + " bytes after the end of the stream");
  std::string text = decoded.json;  // empty for Status::Empty: the game reads that as defaults
  if (pretty && !text.empty()) {
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Fail(path, "the stored text is not valid JSON");
    text = doc.dump(2);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

// A default record as JSON, to tell a record of the other kind by its keys.
template <class Record>
nlohmann::ordered_json DefaultsOf() {
  return nlohmann::ordered_json::parse(game_data::ToJson(Record{}));
}

template <class Record, class Other>
int Encode(const std::string& kind, const std::string& otherKind, const std::string& jsonPath,
           const std::string& outPath, bool lenient) {
  auto json = ReadInput(jsonPath);
  if (!json) return 1;
  Record record;
  std::string error;
  std::vector<std::string> issues;
  if (!game_data::FromJson(*json, record, error, &issues)) return Fail(jsonPath, error);
  if (!issues.empty()) {
    std::string more = issues.size() > 1 ? " (and " + std::to_string(issues.size() - 1) + " more)" : "";
    return Fail(jsonPath, issues.front() + more);
  }
  if (!lenient) {
    // The reader skips keys the record lacks, so a misspelt key or a record of
    // the other kind would make a file full of defaults: a player's progress lost.
    auto given = nlohmann::ordered_json::parse(*json, nullptr, false);
    auto unknown = UnknownKeys(given, nlohmann::ordered_json::parse(game_data::ToJson(record)));
    if (!unknown.empty()) {
      auto otherUnknown = UnknownKeys(given, DefaultsOf<Other>());
      if (otherUnknown.empty() && given.is_object() && !given.empty())
        return Fail(jsonPath, "a " + otherKind + " record (key \"" + given.begin().key() + "\"), not a " + kind +
                                  " record; give --lenient to encode it anyway");
      std::string more = unknown.size() > 1 ? " (and " + std::to_string(unknown.size() - 1) + " more)" : "";
      return Fail(jsonPath, "unknown key \"" + unknown.front() + "\" in a " + kind + " record" + more +
                                "; give --lenient to drop unknown keys");
    }
  }
  std::string bytes = game_data::EncodeSaveFile(game_data::ToJson(record));
  if (bytes.empty()) return Fail(outPath, "cannot encrypt the record");
  if (!eng::fs::WriteFileAtomic(outPath, bytes)) return Fail(outPath, "cannot write the file");
  return 0;
}

}  // namespace

int RunSave(const Args& args) {
  if (args.empty()) return UsageError("save needs decode or encode");
  const std::string& command = args[0];
  std::vector<std::string> positional;
  bool pretty = false, lenient = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--pretty" && command == "decode") {
      pretty = true;
    } else if (args[i] == "--lenient" && command == "encode") {
      lenient = true;
    } else if (args[i].rfind("--", 0) == 0) {
      return UsageError("unknown option " + args[i] + " for save " + command);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (command == "decode") {
    if (positional.size() != 1) return UsageError("save decode takes one FILE");
    return Decode(positional[0], pretty);
  }
  if (command == "encode") {
    if (positional.size() != 3) return UsageError("save encode takes player|game, JSON_FILE and OUT_FILE");
    const std::string& kind = positional[0];
    if (kind == "player") return Encode<Player_Data, Game_Data>("player", "game", positional[1], positional[2], lenient);
    if (kind == "game") return Encode<Game_Data, Player_Data>("game", "player", positional[1], positional[2], lenient);
    return UsageError("save encode makes a player or a game record, not '" + kind + "'");
  }
  return UsageError("unknown save command '" + command + "'");
}

}  // namespace tool
