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
  std::string script;                 // --script FILE ("-": standard input)
  std::optional<double> clockOffset;  // --clock-offset S: seconds added to the wall clock
  bool verbose = false;
  bool help = false;
  bool devPlatform = false;           // --platform dev (default: device)
  std::string country;                // --country CC
  std::string language;               // --language NAME (the engine's language name)
  std::string storeVersion;           // --store-version X
  std::optional<double> adSeconds;    // --ad-seconds S
  bool editor = false;                // --editor: open the stage editor
  std::string stageOut;               // --stage-out PATH: the editor's file
  bool bot = false;                   // --bot: the balance bot plays the stages
  int botFirst = 1, botLast = 100;    // --stages A-B
  float aimNoise = 1.5f;              // --aim-noise DEG
  int noisyRuns = 3;                  // --noisy-runs N
  std::string botReport;              // --report FILE (CSV; FILE.md gets the table)
  // Options the desktop backend reads; kept as given.
  std::vector<std::string> backendArgs;
};

// Parses argv; returns an error text for a bad option or value.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& out);
const char* UsageText();

// Checks the folders the options name, once the data folder is known: the
// assets folder given with --assets must exist, and the data folder must be a
// folder this process can create files in. Returns what is wrong.
std::optional<std::string> CheckFolders(const Options& options, const std::string& dataDir);

}  // namespace app
