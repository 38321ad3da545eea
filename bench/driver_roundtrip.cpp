// A driver command's round trip over standard input: the time from writing a
// command line to the game to reading its answer, with the game running
// `longshot --headless --scene Demo --script -` in a child process. The game is
// found next to this program's build folder (../src/app/longshot) or at
// $LONGSHOT_BIN.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

std::string GamePath() {
  if (const char* env = std::getenv("LONGSHOT_BIN"); env && *env) return env;
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string("./x");
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../src/app/longshot";
}

// The game under the driver, talked to through two pipes.
class Game {
 public:
  Game() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 1 /* O_WRONLY */, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::string path = GamePath();
    const char* argv[] = {path.c_str(), "--headless", "--scene", "Demo", "--data-dir", "/tmp/longshot-bench-driver",
                          "--script", "-", nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Game() {
    if (to_) std::fclose(to_);  // the end of the input ends the run
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool Ok() const { return pid_ > 0 && to_ && from_; }
  // Sends one command and reads its answer.
  bool Ask(const char* line, std::string& answer) {
    std::fputs(line, to_);
    std::fflush(to_);
    char buf[4096];
    if (!std::fgets(buf, sizeof buf, from_)) return false;
    answer = buf;
    return answer.rfind("ok", 0) == 0;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* to_ = nullptr;
  std::FILE* from_ = nullptr;
};

void RoundTrip(benchmark::State& state, const char* command) {
  Game game;
  std::string answer;
  if (!game.Ok() || !game.Ask("frames 2\n", answer)) {
    state.SkipWithError(("cannot drive " + GamePath()).c_str());
    return;
  }
  for (auto _ : state)
    if (!game.Ask(command, answer)) {
      state.SkipWithError(("answer: " + answer).c_str());
      break;
    }
}

// A query: no frame runs.
void BM_TextQuery(benchmark::State& state) { RoundTrip(state, "text btn_spin\n"); }
// One frame of the demo scene plus the round trip, for comparison.
void BM_OneFrame(benchmark::State& state) { RoundTrip(state, "frames 1\n"); }

BENCHMARK(BM_TextQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
