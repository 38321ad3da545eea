/*
 * Turns the desktop command-line words into host options and runs the world in a host built from
 * them. RunHost parses first, then creates the host, attaches the script driver and the bot if
 * asked for, loads the scene and enters the loop. Bad options return 2, a failed window, script or
 * scene returns 1, and otherwise the host's own status is passed on.
 */
#include "app/game/DesktopOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/game/BalanceBot.h"
#include "app/game/Options.h"
#include "app/game/ScriptDriver.h"
#include "platform/core/World.h"

namespace app {
namespace {

// Whole numbers separated by `sep`; false unless exactly `count` of them.
bool ParseInts(const std::string& text, char sep, std::size_t count, std::vector<long>& out) {
  out.clear();
  std::size_t start = 0;
  // The `<=` gives a trailing separator an empty last part, which is refused: "720x" fails, as
  // does an empty text.
  while (start <= text.size()) {
    std::size_t end = text.find(sep, start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    char* stop = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    long v = std::strtol(part.c_str(), &stop, 10);
    if (part.empty() || errno || *stop || v < 0 || v > 100000) return false;
    out.push_back(v);
    start = end + 1;
  }
  return out.size() == count;
}

}  // namespace

std::optional<std::string> ParseDesktopOptions(const std::vector<std::string>& args, std::int64_t frames,
                                               eng::HostOptions& out) {
  std::vector<long> n;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--fullscreen") {
      out.fullscreen = true;
      continue;
    }
    // Options from here on take a value, so the flag without one has to be handled above.
    if (i + 1 >= args.size()) return a + " needs a value";
    const std::string& v = args[++i];
    if (a == "--size") {
      if (!ParseInts(v, 'x', 2, n) || n[0] < 16 || n[1] < 16) return "--size needs WxH in pixels, at least 16x16";
      out.width = static_cast<int>(n[0]);
      out.height = static_cast<int>(n[1]);
      out.sizeGiven = true;
    } else if (a == "--safe-area") {
      if (!ParseInts(v, ',', 4, n)) return "--safe-area needs four insets in pixels: left,top,right,bottom";
      out.safeAreaInsets = glm::ivec4(n[0], n[1], n[2], n[3]);
    } else if (a == "--screenshot") {
      if (v.empty()) return "--screenshot needs a file name";
      out.screenshotFile = v;
      // Captures the last frame of a limited run, such as frame 120 of 120, or frame 1 when no
      // limit is given.
      out.screenshotFrame = frames > 0 ? static_cast<int>(frames) : 1;
    } else if (a == "--bench-frames") {
      if (!ParseInts(v, ',', 1, n) || n[0] < 1) return "--bench-frames needs a whole number >= 1";
      out.benchFrames = static_cast<int>(n[0]);
    } else {
      return "unknown desktop option '" + a + "'";
    }
  }
  return std::nullopt;
}

std::optional<std::string> MakeHostOptions(const Options& options, eng::HostOptions& out) {
  out.headless = options.headless;
  out.frames = options.frames;
  out.virtualFps = options.fps;
  return ParseDesktopOptions(options.backendArgs, options.frames, out);
}

int RunHost(eng::World& world, const Options& options, const std::string& scene) {
  eng::HostOptions hostOptions;
  if (auto error = MakeHostOptions(options, hostOptions)) {
    std::fprintf(stderr, "longshot: %s\n", error->c_str());
    return 2;
  }
  hostOptions.windowPointer = options.script.empty();  // a script owns the pointer
  std::unique_ptr<eng::Host> host = eng::Host::Create(world, hostOptions);
  if (!host) {
    std::fprintf(stderr, "longshot: cannot open a window with an OpenGL 3.3 context\n");
    return 1;
  }
  // The automation driver (--script); from here on it owns standard output.
  std::string scriptError;
  auto script = StartScriptDriver(world, *host, options.script, scriptError);
  // Failure is told by the error text, not by the returned pointer. `script` stays in scope until
  // Run returns.
  if (!scriptError.empty()) {
    std::fprintf(stderr, "longshot: %s\n", scriptError.c_str());
    return 1;
  }
  if (options.bot) {
    // The values are matched by position, so their order must follow the members of BotOptions.
    BotOptions bot{options.botFirst, options.botLast, options.aimNoise, options.seed.value_or(1), options.botReport,
                   options.noisyRuns};
    StartBalanceBot(world, *host, bot);
  }
  if (!world.LoadScene(scene)) {
    std::fprintf(stderr, "longshot: cannot open the scene '%s'\n", scene.c_str());
    return 1;
  }
  return host->Run();
}

}  // namespace app
