/*
 * Fills the shared AppFacts with the folders the program writes to and reads from, and maps POSIX
 * locales to language names. InitAppFacts builds the data path from the identifier held in the
 * facts, so a changed identifier must be set before the call. Both paths are filled even when a
 * folder can't be created or found; that is only logged.
 */
#include "platform/core/AppFacts.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

#ifndef LONGSHOT_ASSETS_DIR
// Without a build setting the last candidate is relative, so it depends on the working directory.
#define LONGSHOT_ASSETS_DIR "assets"
#endif

namespace eng {
namespace {

std::string ExecutableDir() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero; one byte is held back for the one added below.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return fs::ParentPath(buf);
}

}  // namespace

AppFacts& AppFacts::Instance() { return ServiceInstance<AppFacts>("AppFacts", [] { return new AppFacts(); }); }

// Assigns in place, so references from Instance() stay valid; both paths are empty again until
// InitAppFacts runs.
void ResetAppFacts() { AppFacts::Instance() = AppFacts{}; }

std::string LanguageOfLocale(const std::string& locale) {
  // "ll_TT.codeset@modifier": the language, then the territory.
  const std::size_t nEnd = locale.find_first_of("_.@");
  // Without a separator nEnd is npos and substr takes the whole text, so "ko" works like
  // "ko_KR.UTF-8".
  std::string language = locale.substr(0, nEnd);
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string territory;
  // For "zh_TW.UTF-8" nEnd is 2 and the dot is at 5, so 5 - 2 - 1 = 2 characters, "TW". With no
  // dot or "@" the count is huge and substr stops at the end of the text.
  if (nEnd != std::string::npos && locale[nEnd] == '_')
    territory = locale.substr(nEnd + 1, locale.find_first_of(".@", nEnd + 1) - nEnd - 1);
  if (language.empty() || language == "c" || language == "posix") return "English";
  // Chinese is settled before the table because it depends on the territory; a bare "zh" counts as
  // simplified. The territory keeps its case, so only capitals match.
  if (language == "zh")
    return territory == "TW" || territory == "HK" || territory == "MO" ? "ChineseTraditional" : "ChineseSimplified";
  static const std::map<std::string, std::string, std::less<>> kNames{
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"},  {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
      {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"}};
  const auto it = kNames.find(language);
  return it != kNames.end() ? it->second : "Unknown";
}

std::string LanguageFromEnvironment() {
  // An empty variable counts as unset and the next is tried, but the first non-empty one decides,
  // even when its language comes out as "Unknown".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return "English";
}

void InitAppFacts(const std::string& dataDirOverride, const std::string& assetsOverride) {
  auto& f = AppFacts::Instance();
  if (!dataDirOverride.empty()) {
    // Taken as given: unlike in the branches below, the identifier isn't appended.
    f.persistentDataPath = dataDirOverride;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    f.persistentDataPath = fs::Join(xdg, f.identifier);
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    f.persistentDataPath = fs::Join(fs::Join(home, ".local/share"), f.identifier);
  } else {
    f.persistentDataPath = fs::Join("/tmp", f.identifier);
  }
  if (!fs::CreateDirectories(f.persistentDataPath))
    LogError("cannot create the data folder " + f.persistentDataPath);

  // An installed copy finds its own assets (share/longshot/assets beside its
  // bin/ folder) before the source tree it was built from, so it never reads a
  // checkout that happens to be on the same machine.
  std::string exeDir = ExecutableDir();
  const char* env = std::getenv("LONGSHOT_ASSETS");
  const struct {
    std::string path;
    const char* from;
  } candidates[] = {
      {assetsOverride, "--assets"},
      {env ? env : "", "$LONGSHOT_ASSETS"},
      {exeDir.empty() ? "" : fs::Join(exeDir, "assets"), "next to the executable"},
      {exeDir.empty() ? "" : fs::Join(exeDir, "../share/longshot/assets"), "installed"},
      {LONGSHOT_ASSETS_DIR, "source tree"},
  };
  // The first candidate that is an existing folder wins. Empty paths stand for sources that
  // weren't given, or for an executable folder that couldn't be read, and are skipped.
  for (const auto& candidate : candidates) {
    if (!candidate.path.empty() && fs::IsDirectory(candidate.path)) {
      // Folds ".." by text alone: "/opt/bin/../share/longshot/assets" becomes
      // "/opt/share/longshot/assets".
      f.assetsPath = std::filesystem::path(candidate.path).lexically_normal().string();
      LogInfo("assets folder: " + f.assetsPath + " (" + candidate.from + ")");
      return;
    }
  }
  LogError("no assets folder found (tried --assets, $LONGSHOT_ASSETS, next to the executable, " +
           fs::Join(exeDir, "../share/longshot/assets") + " and " + std::string(LONGSHOT_ASSETS_DIR) + ")");
  f.assetsPath = LONGSHOT_ASSETS_DIR;
}

}  // namespace eng
