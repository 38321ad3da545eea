// The game executable.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/game/DemoScenes.h"
#include "app/game/DesktopOptions.h"
#include "app/game/HeadlessDemo.h"
#include "app/game/Options.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "platform/core/AppFacts.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiComponents.h"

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
  if (auto error = app::CheckFolders(options, eng::AppFacts::Instance().persistentDataPath)) {
    std::fprintf(stderr, "longshot: %s\n", error->c_str());
    return 1;
  }
  if (options.clockOffset)
    eng::ShiftNow(std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(*options.clockOffset * 1000.0))));
  eng::AppFacts::Instance().headless = options.headless;
  if (options.seed) eng::Random::Instance().Seed(*options.seed);

  eng::RegisterCoreComponents();
  eng::RegisterPhysicsComponents();
  eng::RegisterUiComponents();
  RegisterFrameworkComponents();
  eng::World world;
  eng::PhysicsWorld physics(world);
  app::RegisterHeadlessDemo(world);
  app::RegisterDemoScenes(world);

  // Until the game's own start-up scenes exist: the printing demo headless, the
  // rendered demo in a window.
  std::string scene = !options.scene.empty() ? options.scene : options.headless ? "HeadlessDemo" : "Demo";
  return app::RunWithBackend(world, options, scene);
}
