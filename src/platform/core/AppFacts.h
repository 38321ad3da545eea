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

  // The process-wide facts.
  static AppFacts& Instance();
};


// Fills the data and assets paths. `dataDirOverride` (from --data-dir) wins over
// $XDG_DATA_HOME/<id> and ~/.local/share/<id>. The assets folder comes from
// `assetsOverride`, then $LONGSHOT_ASSETS, then the folder next to the executable,
// then the source tree's assets folder the build was made from.
void InitAppFacts(const std::string& dataDirOverride = {}, const std::string& assetsOverride = {});

// Resets to defaults (tests).
void ResetAppFacts();

}  // namespace eng
