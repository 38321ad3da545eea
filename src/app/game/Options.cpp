#include "app/game/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

bool ParseInt(const char* s, std::int64_t& out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (errno || end == s || *end) return false;
  out = v;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: longshot [options]\n"
         "  --headless         no window, no GPU, no audio; a virtual clock\n"
         "  --frames N         stop after N frames\n"
         "  --fps F            virtual frame rate in headless mode (default 30)\n"
         "  --scene NAME       the first scene to open\n"
         "  --data-dir DIR     where progress and settings are stored\n"
         "  --assets DIR       the assets folder (default: found next to the program)\n"
         "  --seed N           seed of the random generator\n"
         "  --verbose          print log messages, not only errors\n"
         "  --help             this text\n"
         "desktop only:\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --fullscreen       start in full screen (F11 toggles)\n"
         "  --safe-area l,t,r,b  simulated safe-area insets in pixels\n"
         "  --screenshot FILE  write frame N (--frames) as a PNG and stop\n"
         "  --bench-frames N   run N frames unpaced and print the frame rate\n";
}

std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--frames" || a == "--seed") {
      const char* v = value(a.c_str());
      std::int64_t n = 0;
      if (!v || !ParseInt(v, n) || n < 0) return a + " needs a whole number >= 0";
      if (a == "--frames") o.frames = n;
      else o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--fps") {
      const char* v = value("--fps");
      char* end = nullptr;
      double f = v ? std::strtod(v, &end) : 0;
      if (!v || end == v || *end || !(f > 0) || !std::isfinite(f)) return std::string("--fps needs a number > 0");
      o.fps = static_cast<float>(f);
    } else if (a == "--scene" || a == "--data-dir" || a == "--assets") {
      const char* v = value(a.c_str());
      if (!v || !*v) return a + " needs a value";
      (a == "--scene" ? o.scene : a == "--data-dir" ? o.dataDir : o.assetsDir) = v;
    } else if (a == "--size" || a == "--safe-area" || a == "--screenshot" || a == "--bench-frames") {
      const char* v = value(a.c_str());
      if (!v) return a + " needs a value";
      o.backendArgs.push_back(a);
      o.backendArgs.push_back(v);
    } else if (a == "--fullscreen") {
      o.backendArgs.push_back(a);
    } else {
      return "unknown option '" + a + "'";
    }
  }
  return std::nullopt;
}

}  // namespace app
