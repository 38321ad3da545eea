#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::int64_t frames = -1;
  float fps = 30.0f;
  std::string scene;
  std::string dataDir;
  std::string assetsDir;
  std::optional<std::uint64_t> seed;
  bool verbose = false;
  bool help = false;
  // Options the desktop backend reads; kept as given.
  std::vector<std::string> backendArgs;
};

// Parses argv; returns an error text for a bad option or value.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& out);
const char* UsageText();

}  // namespace app
