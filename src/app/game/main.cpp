// The game executable.
#include <chrono>
#include <cstdio>

#include "app/game/HeadlessDemo.h"
#include "app/game/Options.h"
#include "platform/core/AppFacts.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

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
  eng::App().headless = true;
  if (options.seed) eng::Random::Instance().Seed(*options.seed);

  eng::RegisterCoreComponents();
  eng::World world;
  app::RegisterHeadlessDemo(world);

  std::string scene = options.scene.empty() ? "HeadlessDemo" : options.scene;
  if (!world.LoadScene(scene)) {
    std::fprintf(stderr, "longshot: cannot open the scene '%s'\n", scene.c_str());
    return 1;
  }
  eng::MainLoop loop(world, {options.frames, options.fps});
  return loop.Run();
}
