// The game executable.
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "app/game/DemoScenes.h"
#include "app/game/DesktopOptions.h"
#include "app/game/HeadlessDemo.h"
#include "app/game/Options.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/editor/EditorManager.h"
#include "game/editor/Editor_File.h"
#include "game/main/MainComponents.h"
#include "game/startup/StartupComponents.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/sdk/StandInService.h"

// Runs in a fixed order: parse the options, set up the process-wide facts, register components,
// then build the world and hand it to the host. A bad command line returns 2 before anything is
// set up, unusable folders return 1, and otherwise the status is whatever RunHost returned.
int main(int argc, char** argv) {
  app::Options options;
  if (auto error = app::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "longshot: %s\n%s", error->c_str(), app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  eng::SetLogVerbose(options.verbose);
  eng::InitAppFacts(options.dataDir, options.assetsDir);
  // Must follow InitAppFacts, because the persistent data path checked here is read from the
  // facts.
  if (auto error = app::CheckFolders(options, eng::AppFacts::Instance().persistentDataPath)) {
    std::fprintf(stderr, "longshot: %s\n", error->c_str());
    return 1;
  }
  // The offset is in seconds and is rounded to whole milliseconds, so 1.5 shifts the clock by 1500
  // ms and -0.25 by -250 ms.
  if (options.clockOffset)
    eng::ShiftNow(std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(*options.clockOffset * 1000.0))));
  eng::AppFacts& facts = eng::AppFacts::Instance();
  facts.headless = options.headless;
  facts.isMobile = !options.devPlatform;
  // toupper is undefined for negative values other than EOF, so the byte goes through unsigned
  // char first.
  for (char& c : options.country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  facts.countryOverride = options.country;
  facts.systemLanguage = options.language.empty() ? eng::LanguageFromEnvironment() : options.language;
  facts.storeVersion = options.storeVersion;
  if (options.adSeconds) facts.rewardAdSeconds = *options.adSeconds;
  if (options.seed) eng::Random::Instance().Seed(*options.seed);
  // Unpaced virtual frames would let a stand-in's few real milliseconds pass as
  // minutes of game time: headless, every device stand-in answers by the next frame.
  if (options.headless) eng::StandInService::SetDefaultMode(eng::StandInService::Mode::Immediate);

  eng::RegisterEngineComponents();
  RegisterFrameworkComponents();
  RegisterStartupComponents();
  RegisterMainComponents();
  RegisterEditorComponents();
  editor_file::Output_Override = options.stageOut;
  // Declared outside the block so that the status outlives the world.
  int code = 0;
  {
    // The world goes before the process-wide services it uses.
    eng::World world;
    app::RegisterHeadlessDemo(world);
    app::RegisterDemoScenes(world);

    // The product starts with the start-up chain; --scene opens another scene
    // first, --editor the stage editor.
    std::string scene = options.editor           ? EditorManager::SCENE_NAME
                        : !options.scene.empty() ? options.scene
                        : options.bot            ? "01.MainScene"
                                                 : "00.InitScene";
    // The editor option wins over a named scene, and a named scene wins over the bot's default of
    // 01.MainScene.
    code = app::RunHost(world, options, scene);
  }
  // The world was destroyed at the closing brace above, so nothing in it can still reach for a
  // service while these shut down.
  eng::ShutdownServices();
  return code;
}
