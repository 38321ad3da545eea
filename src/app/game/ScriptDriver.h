#pragma once
// The automation driver: runs the commands of a script, one per line, between
// frames of the main loop, so a test or another program can play the game (see
// docs/driver.md for the commands).
//
// Every command is answered with one line on standard output starting with "ok"
// or "error"; while the driver lives, everything else the process writes to
// standard output goes to standard error instead. Reading a file, the first
// failing command ends the run with exit status 3 and "script:LINE: problem" on
// standard error; reading standard input ("-"), an error is answered and the run
// goes on, and the end of the input ends the run.
//
// Input goes through Input's injection calls, as the desktop event pump's does,
// so windowed and headless runs behave alike. Waits count unscaled time.
//
// Use from the main thread: construct after the backend and the loop, Open the
// script, register queries, then loop.SetFrameHook([&] { driver.BeforeFrame(); }).
// The driver adds a frame system to the world (and a UI event system when there
// is none) and removes them when destroyed; world, loop and backend outlive it.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class DesktopBackend;
class EventSystem;
class MainLoop;
class Node;
class World;
}  // namespace eng

namespace app {

class ScriptDriver {
 public:
  ScriptDriver(eng::World& world, eng::MainLoop& loop, eng::DesktopBackend& backend);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Reads the script `path` ("-": standard input, read line by line as the run
  // goes). False with `error` when the file cannot be read.
  bool Open(const std::string& path, std::string& error);

  // A named query: `name ARGS...` answers "ok " + `answer` when the query returns
  // true, else "error " + `answer`. Lets layers above the driver (the game's
  // records) answer without the driver knowing them.
  using Query = std::function<bool(const std::vector<std::string>& args, std::string& answer)>;
  void AddQuery(const std::string& name, Query query);

  // Runs commands until one needs frames to pass; ends the loop at the end of the
  // script, on `quit`, or (reading a file) on the first error.
  void BeforeFrame();

  // Where a node's centre is on screen (pixels from the bottom left): UI nodes by
  // their rect through their canvas, other nodes by their position through the
  // topmost camera that draws their layer. False with `error` when it cannot be
  // placed; `onScreen` tells whether it lies inside the screen and in front.
  static bool ScreenPosition(eng::Node* node, glm::vec2& out, bool& onScreen, std::string& error);

 private:
  struct Reply {
    enum Kind { Wait, Ok, Error } kind = Ok;
    std::string text;
  };
  using Poll = std::function<Reply()>;
  class FrameCapture;

  bool NextLine(std::string& line);
  // Starts the command of `words`; the poll is called now and before every
  // frame until it answers.
  Poll Start(const std::vector<std::string>& words, Reply& immediate);
  Poll StartQuery(const std::vector<std::string>& words, Reply& immediate);
  void Answer(const Reply& reply);

  eng::World& world_;
  eng::MainLoop& loop_;
  eng::DesktopBackend& backend_;
  std::FILE* out_ = nullptr;  // the process's real standard output
  int savedStdout_ = -1;
  bool interactive_ = false;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  int lineNumber_ = 0;
  bool ended_ = false;
  Poll current_;
  std::map<std::string, Query> queries_;
  glm::vec2 pointer_{0.0f};
  std::unique_ptr<FrameCapture> capture_;
  std::unique_ptr<eng::EventSystem> events_;
  struct LogSink;
  std::shared_ptr<LogSink> log_;
  int logSubscription_ = -1;
};

// With a script path: a driver running it on `loop` (the loop's frame hook set,
// the game's queries registered), or null with `error` when the script cannot be
// read. Without a path: null and no error.
std::unique_ptr<ScriptDriver> StartScriptDriver(eng::World& world, eng::MainLoop& loop, eng::DesktopBackend& backend,
                                                const std::string& path, std::string& error);

// Registers the game's queries: `record player|game`, the current progress
// record as its compact JSON.
void RegisterGameQueries(ScriptDriver& driver);

}  // namespace app
