#pragma once
// Facts about the running application and its device. Filled by the backend at
// start (window size, dpi...) and by command-line flags; tests override freely.
// Main thread only.
#include <string>

namespace eng {

struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left like the screen
};

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct AppFacts {
  std::string identifier = "longshot";
  std::string productName = "Longshot";
  std::string version = "0.1.0";
  std::string platform = "Linux";     // "Linux", "Android", "IPhonePlayer", "Editor"...
  bool isEditor = false;
  // The one predicate for "runs on a device": true, the game takes the device's
  // branches (ads, social log-in, the plug-in's replies) with the stand-ins in
  // place of the device services; false (--platform dev, and tests by default),
  // the development branches. Read it here, nowhere else.
  bool isMobile = false;
  std::string persistentDataPath;     // set by InitAppFacts: XDG data dir + "/longshot"
  std::string assetsPath;             // the folder resources are read from
  int screenWidth = 720;
  int screenHeight = 1280;
  SafeArea safeArea{0, 0, 720, 1280};
  bool safeAreaOverridden = false;    // --safe-area given: backend keeps it
  float dpi = 320.0f;
  int refreshRate = 60;
  Orientation orientation = Orientation::Portrait;
  bool headless = true;
  std::string systemLanguage = "English";  // engine's language name
  std::string deviceModel = "Desktop";
  // What the device stand-ins answer, from the command line: the country code
  // (--country; empty: from the locale), the store's version of the game
  // (--store-version; empty: none known) and how long a rewarded test ad runs
  // (--ad-seconds).
  std::string countryOverride;
  std::string storeVersion;
  double rewardAdSeconds = 5.0;

  // The process-wide facts.
  static AppFacts& Instance();
};


// Fills the data and assets paths. `dataDirOverride` (from --data-dir) wins over
// $XDG_DATA_HOME/<id> and ~/.local/share/<id>. The assets folder comes from
// `assetsOverride`, then $LONGSHOT_ASSETS, then `assets` next to the executable,
// then the installed `../share/longshot/assets` relative to it, and last the source
// tree's assets folder the build was made from. Logs which folder it took.
void InitAppFacts(const std::string& dataDirOverride = {}, const std::string& assetsOverride = {});

// Resets to defaults (tests).
void ResetAppFacts();

// The engine's language name ("English", "Korean", "ChineseTraditional"...) of
// a POSIX locale such as "ko_KR.UTF-8": by its language code, "English" for
// "C" and "POSIX", "Unknown" for a code without a name.
std::string LanguageOfLocale(const std::string& locale);
// The language of the first set of $LC_ALL, $LC_MESSAGES and $LANG ("English"
// when none is set): what the desktop reports as the system language.
std::string LanguageFromEnvironment();

}  // namespace eng
