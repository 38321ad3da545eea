/*
 * Holds what the tool's commands share: the usage text, the messages that end a command, the
 * reading of input files and the search for keys a reader skipped. Fail and UsageError print to
 * stderr and return the exit status, so a command can return their result directly. UnknownKeys
 * hands both JSON trees to Walk, which collects the paths.
 */
#include "app/tool/ToolSupport.h"

#include <cstdio>

#include "platform/core/FileSystem.h"

namespace tool {
namespace {

constexpr const char* kUsage =
    "usage: longshot-tool <group> <command> ...\n"
    "  save decode FILE [--pretty]\n"
    "      the JSON text of a player or game save file (--pretty: indented)\n"
    "  save encode player|game JSON_FILE OUT_FILE [--lenient]\n"
    "      a save file from JSON; keys the record lacks and a record of the other\n"
    "      kind are refused unless --lenient (then they are dropped)\n"
    "  csv dump FILE\n"
    "      a balance table as JSON rows, cells typed as the game reads them\n"
    "  stages validate [FILE]\n"
    "      checks a stage list (default: the shipped Csv/stage resource)\n"
    "  stages import FILE\n"
    "      validates a stage list (the stage editor's file) and, when it has no\n"
    "      problems, installs it as the shipped Csv/stage resource\n"
    "  info decode FILE --record NAME\n"
    "  info encode --record NAME JSON_FILE OUT_FILE\n"
    "      an info file as JSON and back; NAME is CommonAppInfo, CommonUserInfo,\n"
    "      CommonGameInfo, AppInfo, UserInfo or GameInfo\n"
    "exit status: 0 done, 1 bad input (one line \"FILE: problem\" on stderr), 2 wrong usage\n";

// Looks one way only: keys found just in `written` are not reported. A key missing there is
// reported once, without the keys below it. Values of different kinds, and lists of unequal
// length, are passed over.
void Walk(const nlohmann::ordered_json& given, const nlohmann::ordered_json& written, const std::string& path,
          std::vector<std::string>& unknown) {
  if (given.is_object() && written.is_object()) {
    for (auto it = given.begin(); it != given.end(); ++it) {
      std::string at = path.empty() ? it.key() : path + "." + it.key();
      auto found = written.find(it.key());
      if (found == written.end()) {
        unknown.push_back(at);
      } else {
        Walk(it.value(), *found, at, unknown);
      }
    }
  } else if (given.is_array() && written.is_array() && given.size() == written.size()) {
    // The equal lengths checked above let index i stand for the same element on both sides and
    // keep written[i] in range.
    for (std::size_t i = 0; i < given.size(); ++i)
      Walk(given[i], written[i], path + "[" + std::to_string(i) + "]", unknown);
  }
}

}  // namespace

int Fail(const std::string& file, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", file.empty() ? "longshot-tool" : file.c_str(), problem.c_str());
  return 1;
}

void PrintUsage(std::FILE* to) { std::fputs(kUsage, to); }

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "longshot-tool: %s\n", problem.c_str());
  PrintUsage(stderr);
  return 2;
}

std::optional<std::string> ReadInput(const std::string& path) {
  // The folder test comes first so that a folder gets its own message instead of going on to the
  // read. Each failure has already printed its line, so callers only return status 1.
  if (eng::fs::IsDirectory(path)) {
    Fail(path, "is a folder, not a file");
    return std::nullopt;
  }
  if (!eng::fs::Exists(path)) {
    Fail(path, "no such file");
    return std::nullopt;
  }
  auto bytes = eng::fs::ReadFile(path);
  if (!bytes) {
    Fail(path, "cannot read the file");
    return std::nullopt;
  }
  if (bytes->empty()) {
    Fail(path, "the file is empty");
    return std::nullopt;
  }
  return bytes;
}

std::vector<std::string> UnknownKeys(const nlohmann::ordered_json& given, const nlohmann::ordered_json& written) {
  std::vector<std::string> unknown;
  Walk(given, written, "", unknown);
  return unknown;
}

}  // namespace tool
