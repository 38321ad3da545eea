/*
 * Runs a list of text commands against the live game, from a file or from standard input, and
 * writes one answer line for each. Before a frame, BeforeFrame takes commands until one has to
 * wait. Start turns a command into either an immediate reply or a poll, which is kept in current_
 * and asked once per frame until it stops returning Wait; what Start does not know goes to
 * StartQuery. The frame hook holds a plain pointer to the driver, so the driver must stay alive
 * while the loop runs frames.
 */
#include "app/game/ScriptDriver.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NodeRef.h"
#include "platform/core/ScriptLine.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/DesktopBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScene.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDefaultTimeout = 30.0;
constexpr std::int64_t kMaxFrames = 1'000'000'000;
// Also keeps the clock command's milliseconds well inside 64 bits: 1e9 s is 1e12 ms.
constexpr double kMaxSeconds = 1e9;

// The whole text must be a number: from_chars stops at the x of "12x", short of the end, and takes
// no leading space or plus sign. `out` may have been written even when this returns false.
bool ParseWhole(const std::string& s, std::int64_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseReal(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  // errno catches values out of range such as 1e999, isfinite the words "inf" and "nan", which
  // strtod accepts.
  return !errno && *end == 0 && std::isfinite(out);
}

double Unscaled() { return eng::Time::Instance().UnscaledTime(); }

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Recursive. Nodes and components already marked for destruction are left out, though they are
// still in the tree. "components" is present even when empty, "children" only when there are some.
nlohmann::ordered_json NodeJson(const eng::Node& node) {
  nlohmann::ordered_json j;
  j["name"] = node.GetName();
  j["active"] = node.IsActiveSelf();
  j["activeInHierarchy"] = node.IsActiveInHierarchy();
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& c : node.Components())
    if (!c->IsDestroyRequested()) components.push_back(std::string(c->TypeName()));
  j["components"] = std::move(components);
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (const auto& child : node.Children())
    if (!child->IsDestroyRequested()) children.push_back(NodeJson(*child));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

// Indent -1 gives a single line, as an answer requires. Text stays UTF-8 instead of being escaped
// to ASCII, and invalid bytes are replaced, where the default handler would throw.
std::string Dump(const nlohmann::ordered_json& j) { return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace); }

}  // namespace

// Writes a screenshot of the frame just drawn, after the renderer and before
// the frame is presented.
class ScriptDriver::FrameCapture final : public eng::FrameSystem {
 public:
  explicit FrameCapture(eng::DesktopBackend& backend) : backend_(backend) {}
  // Does nothing until a file is requested. Clearing the name makes each request good for one
  // frame, and done_ is set even when writing fails, so the waiting poll ends and reads the
  // outcome from Ok.
  void Render() override {
    if (file_.empty()) return;
    eng::Bitmap frame;
    done_ = true;
    ok_ = backend_.ReadFrame(frame) && eng::SavePng(frame, file_);
    file_.clear();
  }
  int Order() const override { return 1000; }  // after the renderer's 100

  // Resets both flags, or the poll would take the previous screenshot's result for this one.
  void Request(std::string file) {
    file_ = std::move(file);
    done_ = ok_ = false;
  }
  bool Done() const { return done_; }
  bool Ok() const { return ok_; }

 private:
  eng::DesktopBackend& backend_;
  std::string file_;
  bool done_ = false;
  bool ok_ = false;
};

// Shared by the log callback and the "log" command; the mutex must be held for any access to the
// entries.
struct ScriptDriver::LogSink {
  std::mutex mutex;
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
};

ScriptDriver::ScriptDriver(eng::World& world, eng::MainLoop& loop, eng::DesktopBackend& backend)
    : world_(world), loop_(loop), backend_(backend), log_(std::make_shared<LogSink>()) {
  // Answers keep the real standard output; everything else written there goes
  // to standard error, so a program reading the answers sees nothing else.
  std::fflush(stdout);
  // Two copies of the real output: one becomes the stream for answers, the other is kept so the
  // destructor can put descriptor 1 back.
  int answers = dup(STDOUT_FILENO);
  savedStdout_ = dup(STDOUT_FILENO);
  if (answers >= 0) out_ = fdopen(answers, "w");
  if (!out_) {
    if (answers >= 0) close(answers);
    // With no stream of their own, answers use stdout and nothing is redirected. The destructor
    // compares against stdout so as not to close it.
    out_ = stdout;
  } else {
    dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  capture_ = std::make_unique<FrameCapture>(backend);
  world_.AddSystem(capture_.get());
  // Taps need the UI event system; a windowed backend brings its own.
  if (!eng::EventSystem::Current()) {
    events_ = std::make_unique<eng::EventSystem>();
    world_.AddSystem(events_.get());
  }
  // The callback holds only a weak reference, so it neither keeps the sink alive nor touches it
  // once the driver has gone.
  std::weak_ptr<LogSink> sink = log_;
  logSubscription_ = eng::SubscribeLog([sink](eng::LogType type, const std::string& message, const std::string&) {
    const char* name = type == eng::LogType::Error       ? "error"
                       : type == eng::LogType::Warning   ? "warning"
                       : type == eng::LogType::Assert    ? "assert"
                       : type == eng::LogType::Exception ? "exception"
                                                         : nullptr;
    auto s = sink.lock();
    // Types without a name above, such as plain messages, are not recorded.
    if (!name || !s) return;
    std::lock_guard lock(s->mutex);
    s->entries.push_back({{"type", name}, {"message", message}});
  });
}

// The order matters. The systems leave the world while their objects still exist, and stdout is
// flushed before descriptor 1 is restored; otherwise buffered game output would end up among the
// answers.
ScriptDriver::~ScriptDriver() {
  eng::UnsubscribeLog(logSubscription_);
  if (events_) world_.RemoveSystem(events_.get());
  world_.RemoveSystem(capture_.get());
  std::fflush(stdout);
  if (out_ && out_ != stdout) std::fclose(out_);
  if (savedStdout_ >= 0) {
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
  }
}

// A file is read whole, so a read error shows before the first command runs. For "-" nothing is
// read yet; NextLine fetches lines as they are needed.
bool ScriptDriver::Open(const std::string& path, std::string& error) {
  if (path == "-") {
    interactive_ = true;
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script '" + path + "': " + std::strerror(errno);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) lines_.push_back(line);
  // getline also stops at the ordinary end of the file; only bad() tells a failed read from that.
  if (in.bad()) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  return true;
}

// A second query under the same name replaces the first. Built-in commands are matched earlier, so
// a query named like one of them is never reached.
void ScriptDriver::AddQuery(const std::string& name, Query query) { queries_[name] = std::move(query); }

// Returns false only at the end of the input; a blank line is true with empty text. From standard
// input this blocks, so the game stands still until a line arrives.
bool ScriptDriver::NextLine(std::string& line) {
  if (!interactive_) {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    ++lineNumber_;
    return true;
  }
  line.clear();
  char buf[4096];
  // A line longer than the buffer arrives in pieces and is joined until its newline. A last line
  // without a newline still counts.
  while (std::fgets(buf, sizeof buf, stdin)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') break;
  }
  if (line.empty()) return false;
  if (line.back() == '\n') line.pop_back();
  ++lineNumber_;
  return true;
}

// An error in a script file ends the run with exit code 3, while in interactive mode the reader of
// the answers decides how to go on.
void ScriptDriver::Answer(const Reply& reply) {
  std::string text = reply.kind == Reply::Error ? "error" : "ok";
  if (!reply.text.empty()) text += " " + reply.text;
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';  // one line per answer
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
  if (reply.kind == Reply::Error && !interactive_) {
    std::fflush(stdout);
    std::fprintf(stderr, "script:%d: %s\n", lineNumber_, reply.text.c_str());
    ended_ = true;
    loop_.RequestQuit(3);
  }
}

// Commands that answer at once all run before the same frame. A new poll is also asked at once, on
// the next turn of the loop, so its input reaches the coming frame.
void ScriptDriver::BeforeFrame() {
  if (ended_) return;
  std::string line;
  std::vector<std::string> words;
  while (true) {
    if (current_) {
      Reply reply = current_();
      // current_ stays set, so the frame can run and the same poll is asked again before the next
      // one.
      if (reply.kind == Reply::Wait) return;
      current_ = nullptr;
      Answer(reply);
      // Checked after each answer so that no command behind a quit or a fatal error is run.
      if (ended_ || loop_.QuitRequested()) return;
    }
    if (!NextLine(line)) {
      ended_ = true;
      loop_.RequestQuit(0);
      return;
    }
    std::string error;
    if (!eng::SplitScriptLine(line, words, error)) {
      // Interactive mode carries on with the next line; for a file, Answer has set ended_.
      Answer({Reply::Error, error});
      if (ended_) return;
      continue;
    }
    // A line without words gets no answer, which matters to a program that pairs answers with the
    // lines it sends.
    if (words.empty()) continue;
    Reply immediate;
    current_ = Start(words, immediate);
    if (!current_) {
      Answer(immediate);
      if (ended_ || loop_.QuitRequested()) return;
    }
  }
}

// Finds the point a tap on the node would hit, in one of three ways: through the canvas's camera
// view, directly for an overlay canvas, or through a scene camera for everything else. Returns
// false only when no camera draws the node; a point outside the screen is still a success, with
// onScreen false.
bool ScriptDriver::ScreenPosition(eng::Node* node, glm::vec2& out, bool& onScreen, std::string& error) {
  const glm::vec2 screen(static_cast<float>(eng::AppFacts::Instance().screenWidth), static_cast<float>(eng::AppFacts::Instance().screenHeight));
  glm::vec3 world = node->GetPosition();
  bool placed = false;
  bool inFront = true;
  eng::Canvas* canvas = node->GetComponentInParent<eng::Canvas>();
  auto* rect = node->GetComponent<eng::RectTransform>();
  if (canvas && rect) {
    eng::Canvas::UpdateAllCanvases();
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so this is the rectangle's centre: (0, 0) and (100, 40) give
    // (50, 20). The node's own position need not lie there.
    world = (corners[0] + corners[2]) * 0.5f;
    eng::Canvas* root = canvas->RootCanvas();
    eng::UiCameraView view;
    if (root && root->CameraView(view)) {
      inFront = view.WorldToScreen(world, screen, out);
      placed = true;
    } else if (!root || root->EffectiveRenderMode() != eng::RenderMode::WorldSpace) {
      out = glm::vec2(world);  // overlay: world units are screen pixels
      placed = true;
    }
  }
  if (!placed) {
    eng::Camera* camera = nullptr;
    for (eng::Camera* c : eng::Camera::AllCameras())
      if (c->DrawsLayer(node->GetLayer())) camera = c;  // drawn last: on top
    if (!camera) {
      error = "no camera draws '" + node->GetName() + "'";
      return false;
    }
    glm::vec3 p = camera->WorldToScreenPoint(world);
    out = glm::vec2(p);
    inFront = p.z >= camera->nearClip;  // nearer is not drawn
  }
  // The far edges are excluded: on a screen 540 wide, x = 539.9 is on it and x = 540 is not.
  onScreen = inFront && out.x >= 0.0f && out.y >= 0.0f && out.x < screen.x && out.y < screen.y;
  return true;
}

// A null result means the command is finished and `immediate` holds its answer. Otherwise the
// answer comes from the returned poll and `immediate` is not used. Arguments are checked here,
// before any poll exists, so a usage error is reported in the same frame.
ScriptDriver::Poll ScriptDriver::Start(const std::vector<std::string>& w, Reply& immediate) {
  const std::string& cmd = w[0];
  const std::size_t argc = w.size() - 1;
  auto fail = [&](std::string text) -> Poll {
    immediate = {Reply::Error, std::move(text)};
    return nullptr;
  };
  auto ok = [&](std::string text = {}) -> Poll {
    immediate = {Reply::Ok, std::move(text)};
    return nullptr;
  };
  auto usage = [&](const char* form) { return fail(std::string("usage: ") + form); };
  // False means the reference is malformed. A well-formed one that matches nothing returns true
  // with a null node, which the caller must test.
  auto findRef = [&](const std::string& text, eng::Node*& node, std::string& error) -> bool {
    auto ref = eng::ParseNodeRef(text, error);
    if (!ref) return false;
    node = eng::FindNode(world_, *ref);
    return true;
  };
  auto seconds = [&](const std::string& text, double& out, bool negative) {
    return ParseReal(text, out) && (negative || out >= 0.0) && std::fabs(out) <= kMaxSeconds;
  };
  // Does not check that the words exist, so callers compare argc first and rely on || to stop
  // there.
  auto coords = [&](std::size_t from, std::size_t count, std::vector<float>& out) {
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
      double v = 0;
      if (!ParseReal(w[from + i], v) || std::fabs(v) > 1e7) return false;
      out.push_back(static_cast<float>(v));
    }
    return true;
  };
  // A poll that injects `first` now and answers after `frames` frames.
  auto afterFrames = [](std::int64_t frames, std::function<void()> first = nullptr) -> Poll {
    // The lambda is not mutable, so its changing state sits behind shared pointers; copies of the
    // poll then also share one count.
    auto left = std::make_shared<std::int64_t>(frames);
    auto once = std::make_shared<std::function<void()>>(std::move(first));
    return [left, once]() -> Reply {
      if (*once) {
        (*once)();
        *once = nullptr;
      }
      // With `frames 2` the count reads 2, 1, 0 on successive polls: two waits, then ok, so two
      // frames run in between. With 0 the answer comes at once.
      if ((*left)-- > 0) return {Reply::Wait, {}};
      return {Reply::Ok, {}};
    };
  };
  eng::Input& input = eng::Input::Instance();

  if (cmd == "frames") {
    std::int64_t n = 0;
    if (argc != 1 || !ParseWhole(w[1], n) || n < 0 || n > kMaxFrames)
      return usage("frames N (a whole number from 0 to 1000000000)");
    return afterFrames(n);
  }
  if (cmd == "wait") {
    double s = 0;
    if (argc != 1 || !seconds(w[1], s, false)) return usage("wait S (seconds >= 0)");
    // The small allowance absorbs rounding in the summed frame times. Without it a wait of 1 s
    // that reaches 0.9999999 would cost another frame.
    const double until = Unscaled() + s - 1e-6;
    return [until]() -> Reply { return Unscaled() >= until ? Reply{Reply::Ok, {}} : Reply{Reply::Wait, {}}; };
  }
  if (cmd == "wait-node" || cmd == "wait-gone" || cmd == "wait-scene" || cmd == "wait-text") {
    const bool text = cmd == "wait-text";
    // The number of required words; an optional timeout follows them, at index fixed + 1.
    const std::size_t fixed = text ? 2 : 1;
    double timeout = kDefaultTimeout;
    if (argc < fixed || argc > fixed + 1 || (argc == fixed + 1 && !seconds(w[fixed + 1], timeout, false)))
      return usage(text ? "wait-text REF TEXT [S]" : cmd == "wait-scene" ? "wait-scene NAME [S]" : (cmd + " REF [S]").c_str());
    std::function<bool()> done;
    std::string what;
    if (cmd == "wait-scene") {
      std::string name = w[1];
      done = [this, name] { return world_.GetActiveScene() && world_.GetActiveScene()->GetName() == name; };
      what = "the scene '" + name + "' to be active";
    } else {
      std::string error;
      auto ref = eng::ParseNodeRef(w[1], error);
      if (!ref) return fail(error);
      if (cmd == "wait-node") {
        // The reference, not the node, is kept and resolved again on each poll. A node created
        // later is found, and no pointer to a destroyed one is held.
        done = [this, ref = *ref] {
          eng::Node* n = eng::FindNode(world_, ref);
          return n && n->IsActiveInHierarchy();
        };
        what = "'" + w[1] + "' to be active";
      } else if (cmd == "wait-gone") {
        done = [this, ref = *ref] {
          eng::Node* n = eng::FindNode(world_, ref);
          return !n || !n->IsActiveInHierarchy();
        };
        what = "'" + w[1] + "' to be gone";
      } else {
        done = [this, ref = *ref, want = w[2]] {
          eng::Node* n = eng::FindNode(world_, ref);
          eng::Text* t = n ? n->GetComponentInChildren<eng::Text>(true) : nullptr;
          return t && t->GetText() == want;
        };
        what = "'" + w[1] + "' to show \"" + w[2] + "\"";
      }
    }
    const double start = Unscaled();
    return [done, what, start, timeout]() -> Reply {
      // Tested before the timeout, so with a timeout of 0 a condition that already holds still
      // succeeds.
      if (done()) return {Reply::Ok, {}};
      if (Unscaled() - start >= timeout - 1e-6)
        return {Reply::Error, "timed out after " + Fixed(timeout) + " s waiting for " + what};
      return {Reply::Wait, {}};
    };
  }
  if (cmd == "tap") {
    if (argc != 1) return usage("tap REF");
    eng::Node* node = nullptr;
    std::string error;
    if (!findRef(w[1], node, error)) return fail(error);
    if (!node) return fail("no node '" + w[1] + "'");
    if (!node->IsActiveInHierarchy()) return fail("'" + w[1] + "' is inactive");
    glm::vec2 p;
    bool onScreen = false;
    if (!ScreenPosition(node, p, onScreen, error)) return fail(error);
    if (!onScreen) return fail("'" + w[1] + "' is off screen (at " + Fixed(p.x) + " " + Fixed(p.y) + ")");
    // Remembered for a later `up`, which takes no coordinates of its own.
    pointer_ = p;
    auto step = std::make_shared<int>(0);
    // Press and release go into separate frames, and the answer waits for one more, so the frame
    // with the release has run before the next command. The point was fixed at the start; a node
    // that moves meanwhile is not followed.
    return [p, step, &input]() -> Reply {
      switch ((*step)++) {
        case 0: input.InjectPointerDown(p); return {Reply::Wait, {}};
        case 1: input.InjectPointerUp(p); return {Reply::Wait, {}};
        default: return {Reply::Ok, {}};
      }
    };
  }
  if (cmd == "down" || cmd == "move") {
    std::vector<float> c;
    if (argc != 2 || !coords(1, 2, c)) return usage((cmd + " X Y (screen pixels from the bottom left)").c_str());
    glm::vec2 p(c[0], c[1]);
    pointer_ = p;
    const bool down = cmd == "down";
    // The event is injected on the first poll and the answer follows one frame later.
    return afterFrames(1, [p, down, &input] { down ? input.InjectPointerDown(p) : input.InjectPointerMove(p); });
  }
  if (cmd == "up") {
    if (argc != 0) return usage("up");
    glm::vec2 p = pointer_;
    return afterFrames(1, [p, &input] { input.InjectPointerUp(p); });
  }
  if (cmd == "drag") {
    std::vector<float> c;
    double s = 0;
    if (argc != 5 || !coords(1, 4, c) || !seconds(w[5], s, false)) return usage("drag X1 Y1 X2 Y2 S");
    glm::vec2 from(c[0], c[1]), to(c[2], c[3]);
    // A drag ends without a release; a following `up` then lets go at the end point.
    pointer_ = to;
    struct State {
      int phase = 0;  // 0 press, 1 moving, 2 arrived
      double start = 0;
    };
    auto st = std::make_shared<State>();
    return [from, to, s, st, &input]() -> Reply {
      if (st->phase == 0) {
        input.InjectPointerDown(from);
        st->start = Unscaled();
        st->phase = 1;
        return {Reply::Wait, {}};
      }
      if (st->phase == 2) return {Reply::Ok, {}};
      // Progress follows time, not a count of frames: for a drag from x = 0 to 100 in 2 s, the
      // poll one second after the press moves to 50. A duration of 0 goes straight to the end on
      // the second poll.
      double t = s > 0 ? (Unscaled() - st->start) / s : 1.0;
      if (t >= 1.0 - 1e-6) {
        // Clamped so that the last move lands on `to` even when a long frame overshoots. Phase 2
        // then lets that move have its frame before the answer.
        t = 1.0;
        st->phase = 2;
      }
      input.InjectPointerMove(from + (to - from) * static_cast<float>(t));
      return {Reply::Wait, {}};
    };
  }
  if (cmd == "back") {
    if (argc != 0) return usage("back");
    return afterFrames(1, [&input] { input.InjectBackKey(); });
  }
  if (cmd == "clock") {
    double s = 0;
    if (argc != 1 || !seconds(w[1], s, true)) return usage("clock S (seconds, negative allowed)");
    eng::ShiftNow(std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(s * 1000.0))));
    return ok();
  }
  if (cmd == "screenshot") {
    if (argc != 1 || w[1].empty()) return usage("screenshot FILE");
    if (backend_.IsHeadless()) return fail("no screenshots in a headless run (nothing is drawn)");
    // Requested before the frame is drawn and served during its Render, so the result can be read
    // when the poll is asked before the next frame.
    capture_->Request(w[1]);
    FrameCapture* capture = capture_.get();
    std::string file = w[1];
    return [capture, file]() -> Reply {
      if (!capture->Done()) return {Reply::Wait, {}};
      if (!capture->Ok()) return {Reply::Error, "cannot write the screenshot '" + file + "'"};
      return {Reply::Ok, file};
    };
  }
  if (cmd == "quit") {
    std::int64_t code = 0;
    if (argc > 1 || (argc == 1 && (!ParseWhole(w[1], code) || code < 0 || code > 255)))
      return usage("quit [CODE] (0 to 255)");
    // Makes BeforeFrame stop after this answer. The code is limited to 255 because a process exit
    // status has eight bits.
    ended_ = true;
    loop_.RequestQuit(static_cast<int>(code));
    return ok();
  }
  return StartQuery(w, immediate);
}

ScriptDriver::Poll ScriptDriver::StartQuery(const std::vector<std::string>& w, Reply& immediate) {
  const std::string& cmd = w[0];
  const std::size_t argc = w.size() - 1;
  auto answer = [&](Reply::Kind kind, std::string text) -> Poll {
    immediate = {kind, std::move(text)};
    return nullptr;
  };
  // Queries that name one node.
  auto node = [&](eng::Node*& out) -> bool {
    std::string error;
    auto ref = eng::ParseNodeRef(w[1], error);
    if (!ref) {
      answer(Reply::Error, error);
      return false;
    }
    out = eng::FindNode(world_, *ref);
    return true;
  };

  if (cmd == "screen") {
    if (argc != 0) return answer(Reply::Error, "usage: screen");
    return answer(Reply::Ok, std::to_string(eng::AppFacts::Instance().screenWidth) + " " + std::to_string(eng::AppFacts::Instance().screenHeight));
  }
  if (cmd == "scene") {
    if (argc != 0) return answer(Reply::Error, "usage: scene");
    eng::Scene* active = world_.GetActiveScene();
    std::string text = active ? active->GetName() : "";
    for (int i = 0; i < world_.SceneCount(); ++i)
      if (eng::Scene* s = world_.GetSceneAt(i); s != active) text += " " + s->GetName();
    return answer(Reply::Ok, text);
  }
  if (cmd == "text" || cmd == "pos" || cmd == "active") {
    if (argc != 1) return answer(Reply::Error, "usage: " + cmd + " REF");
    eng::Node* n = nullptr;
    if (!node(n)) return nullptr;
    // A missing node is a valid answer here, unlike for `text` and `pos`, where it is an error.
    if (cmd == "active") return answer(Reply::Ok, !n ? "absent" : n->IsActiveInHierarchy() ? "true" : "false");
    if (!n) return answer(Reply::Error, "no node '" + w[1] + "'");
    if (cmd == "text") {
      eng::Text* t = n->GetComponentInChildren<eng::Text>(true);
      if (!t) return answer(Reply::Error, "'" + w[1] + "' has no text");
      // Quoted as JSON so that line breaks in the text are escaped; Answer would turn raw ones
      // into spaces.
      return answer(Reply::Ok, Dump(t->GetText()));
    }
    glm::vec2 p;
    bool onScreen = false;
    std::string error;
    if (!ScreenPosition(n, p, onScreen, error)) return answer(Reply::Error, error);
    return answer(Reply::Ok, Fixed(p.x) + " " + Fixed(p.y) + (onScreen ? " true" : " false"));
  }
  if (cmd == "tree") {
    if (argc > 1) return answer(Reply::Error, "usage: tree [REF]");
    if (argc == 1) {
      eng::Node* n = nullptr;
      if (!node(n)) return nullptr;
      if (!n) return answer(Reply::Error, "no node '" + w[1] + "'");
      return answer(Reply::Ok, Dump(NodeJson(*n)));
    }
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (eng::Scene* s : world_.AllScenes()) {
      nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
      for (const auto& root : s->Roots())
        if (!root->IsDestroyRequested()) nodes.push_back(NodeJson(*root));
      scenes.push_back({{"scene", s->GetName()}, {"active", s == world_.GetActiveScene()}, {"nodes", std::move(nodes)}});
    }
    return answer(Reply::Ok, Dump(scenes));
  }
  if (cmd == "log") {
    if (argc != 0) return answer(Reply::Error, "usage: log");
    // One lock covers both reading and clearing, so a message logged in between is not lost. Each
    // entry is reported once.
    std::lock_guard lock(log_->mutex);
    std::string text = Dump(log_->entries);
    log_->entries = nlohmann::ordered_json::array();
    return answer(Reply::Ok, text);
  }
  if (auto q = queries_.find(cmd); q != queries_.end()) {
    std::string text;
    // The query receives the words after its name, and its text becomes the answer or the error
    // message.
    bool good = q->second(std::vector<std::string>(w.begin() + 1, w.end()), text);
    return answer(good ? Reply::Ok : Reply::Error, text);
  }
  return answer(Reply::Error, "unknown command '" + cmd + "'");
}

// Null has two meanings: with an empty path no script was asked for and `error` is untouched;
// otherwise opening failed and `error` says why. In that case the driver is destroyed here, which
// gives standard output back.
std::unique_ptr<ScriptDriver> StartScriptDriver(eng::World& world, eng::MainLoop& loop, eng::DesktopBackend& backend,
                                                const std::string& path, std::string& error) {
  if (path.empty()) return nullptr;
  auto driver = std::make_unique<ScriptDriver>(world, loop, backend);
  if (!driver->Open(path, error)) return nullptr;
  RegisterGameQueries(*driver);
  ScriptDriver* raw = driver.get();
  loop.SetFrameHook([raw] { raw->BeforeFrame(); });
  return driver;
}

}  // namespace app
