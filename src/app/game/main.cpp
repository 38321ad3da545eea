// The game executable.
#include <cstdio>

#include "app/game/DemoScenes.h"
#include "app/game/DesktopOptions.h"
#include "app/game/HeadlessDemo.h"
#include "app/game/Options.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"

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
  eng::AppFacts::Instance().headless = options.headless;
  if (options.seed) eng::Random::Instance().Seed(*options.seed);

  eng::RegisterEngineComponents();
  eng::World world;
  app::RegisterHeadlessDemo(world);
  app::RegisterDemoScenes(world);

  // Until the game's own start-up scenes exist: the printing demo headless, the
  // rendered demo in a window.
  std::string scene = !options.scene.empty() ? options.scene : options.headless ? "HeadlessDemo" : "Demo";
  return app::RunHost(world, options, scene);
}
