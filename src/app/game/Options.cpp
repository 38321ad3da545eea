/*
 * Turns the command line into an Options value and checks the folders it names. ParseOptions walks
 * the arguments once, storing each value as soon as it passes its check and returning at the first
 * error, so the fields are only complete when it returns no text. Rules that involve two options
 * are tested after the walk, which makes their order on the command line irrelevant. CheckFolders
 * touches the disk and is a separate step, because it needs the final data folder.
 */
#include "app/game/Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/core/FileSystem.h"

namespace app {
namespace {

// TooLarge is kept apart from Bad so that the message can name the limit.
enum class IntParse { Ok, Bad, TooLarge };

// Writes `out` only on Ok. Trailing text is tested before the range, so "12x" is Bad, and so is a
// number with too many digits followed by a letter. errno is cleared first because strtoll leaves
// it alone on success.
IntParse ParseInt(const char* s, std::int64_t& out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (end == s || *end) return IntParse::Bad;
  if (errno == ERANGE) return IntParse::TooLarge;
  if (errno) return IntParse::Bad;
  out = v;
  return IntParse::Ok;
}

// Frames beyond this would run for years; a typo more likely than a wish.
constexpr std::int64_t kMaxFrames = 1'000'000'000;

}  // namespace

// The limits and defaults quoted here are plain text. A change to kMaxFrames, to the ranges in
// ParseOptions or to the defaults in Options has to be repeated by hand.
const char* UsageText() {
  return "usage: longshot [options]\n"
         "  --headless         no window, no GPU, no audio; a virtual clock\n"
         "  --frames N         stop after N frames (0: stop before the first frame; up to\n"
         "                     1000000000); without it a run goes on until the game quits\n"
         "                     or the --script ends, headless too (`--headless` alone\n"
         "                     runs until the game quits)\n"
         "  --fps F            virtual frame rate in headless mode (default 30)\n"
         "  --scene NAME       the first scene to open\n"
         "  --data-dir DIR     where progress and settings are stored\n"
         "  --assets DIR       the assets folder (default: found next to the program)\n"
         "  --seed N           seed of the random generator\n"
         "  --verbose          print log messages, not only errors\n"
         "  --script FILE      run the driver commands of FILE (\"-\": read them from standard\n"
         "                     input and answer each on standard output); see docs/driver.md\n"
         "  --clock-offset S   start the wall clock S seconds from now (negative: in the past)\n"
         "  --platform KIND    device (default: the device's branches, ads and log-in\n"
         "                     through local stand-ins) or dev (the development branches)\n"
         "  --country CC       the country the device reports (default: from the locale)\n"
         "  --language NAME    the device's language, e.g. Korean (default: from the locale)\n"
         "  --store-version X  the store's version of the game (default: none)\n"
         "  --ad-seconds S     how long a rewarded test ad runs (default 5)\n"
         "  --editor           open the stage editor (it edits assets/Csv/stage.json)\n"
         "  --stage-out PATH   the file the stage editor reads and writes instead\n"
         "  --bot              the balance bot plays stages (with --stages A-B,\n"
         "                     --aim-noise DEG, --noisy-runs N, --report FILE)\n"
         "  --help             this text\n"
         "desktop only:\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --fullscreen       start in full screen (F11 toggles)\n"
         "  --safe-area l,t,r,b  simulated safe-area insets in pixels\n"
         "  --screenshot FILE  write frame N (--frames) as a PNG and stop (not headless)\n"
         "  --bench-frames N   run N frames unpaced and print the frame rate\n";
}

std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` on to the value, so the loop does not read it as an option next. Gives null when
    // the flag is the last argument. The entry is taken as it stands, leading dash included, which
    // lets "--clock-offset -60" work.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    // Parsing goes on after this flag, so a bad option later on the line still returns an error.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--stage-out") {
      const char* v = value("--stage-out");
      if (!v || !*v) return std::string("--stage-out needs a value");
      o.stageOut = v;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--stages") {
      const char* v = value("--stages");
      int first = 0, last = 0;
      // Catches trailing text through sscanf's count: "3-7" fills two fields and passes, "3-7x"
      // fills three, "3" only one. "7-3" fills two but fails the order test.
      char tail = 0;
      if (!v || std::sscanf(v, "%d-%d%c", &first, &last, &tail) != 2 || first < 1 || last < first)
        return std::string("--stages needs A-B (1 <= A <= B)");
      o.botFirst = first;
      o.botLast = last;
    } else if (a == "--aim-noise") {
      const char* v = value("--aim-noise");
      char* end = nullptr;
      const float deg = v ? std::strtof(v, &end) : -1.0f;
      // The range is written as a negated "inside" test because every comparison with NaN is
      // false; "nan" therefore fails here, where two "outside" tests would let it through.
      if (!v || end == v || *end != 0 || !(deg >= 0.0f && deg <= 25.0f))
        return std::string("--aim-noise needs degrees from 0 to 25");
      o.aimNoise = deg;
    } else if (a == "--noisy-runs") {
      const char* v = value("--noisy-runs");
      int runs = -1;
      char tail = 0;
      // The same count trick: "5" gives 1, "5x" gives 2.
      if (!v || std::sscanf(v, "%d%c", &runs, &tail) != 1 || runs < 0 || runs > 20)
        return std::string("--noisy-runs needs a number from 0 to 20");
      o.noisyRuns = runs;
    } else if (a == "--report") {
      const char* v = value("--report");
      if (!v || !*v) return std::string("--report needs a value");
      o.botReport = v;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--frames" || a == "--seed") {
      const char* v = value(a.c_str());
      std::int64_t n = 0;
      IntParse parsed = v ? ParseInt(v, n) : IntParse::Bad;
      const bool frames = a == "--frames";
      // A missing value counts as Bad, so `v` is not null when the message is built. The extra
      // limit is for frames only: 1000000001 parses Ok and is refused for --frames but accepted
      // for --seed.
      if (parsed == IntParse::TooLarge || (parsed == IntParse::Ok && frames && n > kMaxFrames))
        return a + " " + v + " is too large (at most " +
               (frames ? std::to_string(kMaxFrames) : std::to_string(INT64_MAX)) + ")";
      // Refusing negatives here also keeps the seed's cast to unsigned from wrapping.
      if (parsed != IntParse::Ok || n < 0) return a + " needs a whole number >= 0";
      if (frames) o.frames = n;
      else o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--fps") {
      const char* v = value("--fps");
      char* end = nullptr;
      double f = v ? std::strtod(v, &end) : 0;
      // strtod accepts "nan" and "inf"; the negated comparison stops the first and isfinite the
      // second.
      if (!v || end == v || *end || !(f > 0) || !std::isfinite(f)) return std::string("--fps needs a number > 0");
      o.fps = static_cast<float>(f);
    } else if (a == "--clock-offset") {
      const char* v = value("--clock-offset");
      char* end = nullptr;
      double f = v ? std::strtod(v, &end) : 0;
      // isfinite is needed beside the limit, because NaN > 1e10 is false and would pass.
      if (!v || end == v || *end || !std::isfinite(f) || std::fabs(f) > 1e10)
        return std::string("--clock-offset needs a number of seconds (within 1e10)");
      o.clockOffset = f;
    } else if (a == "--platform") {
      const char* v = value("--platform");
      if (!v || (std::string(v) != "device" && std::string(v) != "dev")) return std::string("--platform needs device or dev");
      o.devPlatform = std::string(v) == "dev";
    } else if (a == "--country") {
      const char* v = value("--country");
      // A missing value becomes empty text and fails the length test like any other bad code. The
      // casts below matter because isalpha is undefined for negative char values.
      std::string c = v ? v : "";
      bool letters = c.size() == 2 && std::isalpha(static_cast<unsigned char>(c[0])) && std::isalpha(static_cast<unsigned char>(c[1]));
      if (!letters) return std::string("--country needs a two-letter country code");
      o.country = c;
    } else if (a == "--language") {
      const char* v = value("--language");
      std::string l = v ? v : "";
      bool letters = !l.empty() && l.size() <= 32 &&
                     std::all_of(l.begin(), l.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
      if (!letters) return std::string("--language needs a language name such as English or Korean");
      o.language = l;
    } else if (a == "--store-version") {
      const char* v = value("--store-version");
      if (!v || !*v) return std::string("--store-version needs a value");
      o.storeVersion = v;
    } else if (a == "--ad-seconds") {
      const char* v = value("--ad-seconds");
      char* end = nullptr;
      double f = v ? std::strtod(v, &end) : -1;
      // No isfinite is needed: the negated test refuses NaN and the upper limit refuses infinity.
      if (!v || end == v || *end || !(f >= 0) || f > 3600) return std::string("--ad-seconds needs a number of seconds from 0 to 3600");
      o.adSeconds = f;
    } else if (a == "--scene" || a == "--data-dir" || a == "--assets" || a == "--script") {
      // The four options share one check; the chain of conditions then picks the field itself, not
      // a copy, as the target of the assignment.
      const char* v = value(a.c_str());
      if (!v || !*v) return a + " needs a value";
      (a == "--scene" ? o.scene : a == "--data-dir" ? o.dataDir : a == "--assets" ? o.assetsDir : o.script) = v;
    } else if (a == "--size" || a == "--safe-area" || a == "--screenshot" || a == "--bench-frames") {
      // Only the presence of a value is checked. Flag and value go on as two entries, the layout
      // ParseDesktopOptions reads, and it reports malformed values.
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
  if (o.editor && !o.scene.empty()) return std::string("--editor opens the editor's scene; leave out --scene");
  if (o.headless)
    for (const std::string& a : o.backendArgs)
      if (a == "--screenshot") return std::string("--screenshot needs a window: a headless run draws nothing");
  return std::nullopt;
}

// Tests the assets folder first, so a wrong --assets returns before a data folder is created.
// `dataDir` is the folder actually used; o.dataDir only decides how the message names it.
std::optional<std::string> CheckFolders(const Options& o, const std::string& dataDir) {
  if (!o.assetsDir.empty() && !eng::fs::IsDirectory(o.assetsDir))
    return "--assets " + o.assetsDir + ": no such folder";
  const std::string what = (o.dataDir.empty() ? "the data folder " : "--data-dir ") + dataDir;
  if (!eng::fs::CreateDirectories(dataDir) || !eng::fs::IsDirectory(dataDir))
    return what + ": cannot be created";
  // Permissions alone do not tell (a read-only mount, root): make a file.
  const std::string probe = eng::fs::Join(dataDir, ".write-check-" + std::to_string(getpid()));
  // The process id in the name keeps two runs that share a folder from removing each other's file.
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  bool written = f && std::fputc('x', f) != EOF;
  // The byte may sit in the stream's buffer until the close, so a full disk can show up only here.
  // fclose stands first in the expression so that the file is closed even when fputc failed.
  if (f) written = std::fclose(f) == 0 && written;
  // Saved before remove, which can overwrite errno.
  const int error = errno;
  std::remove(probe.c_str());
  if (!written) return what + ": cannot be written (" + std::strerror(error) + ")";
  return std::nullopt;
}

}  // namespace app
