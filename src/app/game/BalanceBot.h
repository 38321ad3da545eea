#pragma once
// The balance bot (--bot): plays stages through the game's own play code. It
// starts each stage, and for every shot touches the play field, holds the
// finger off the touch-down point to turn the view onto the best-scoring part
// it can see (the input step's own steering), and lifts to fire; it repeats
// until the play is decided, once with perfect aim and `noisyRuns` times with a
// seeded aim error. The report goes to standard output, or to FILE (CSV) and FILE.md.
#include <memory>
#include <string>

namespace eng {
class Host;
class World;
}  // namespace eng

namespace app {

struct BotOptions {
  int first = 1;
  int last = 100;
  float aimNoise = 1.5f;      // degrees of aim error on the noisy passes
  unsigned long long seed = 1;
  std::string report;         // CSV file; "" = standard output
  int noisyRuns = 3;          // noisy plays per stage (their stars and shots are averaged)
};

// Adds the bot as a frame hook of `host`; the run ends once every stage has
// been played twice (exit status 0, or 1 when a play did not decide in time,
// which is reported on standard error) or the scene never offers play (status 1).
void StartBalanceBot(eng::World& world, eng::Host& host, const BotOptions& options);

}  // namespace app
