#include "platform/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, LogListener> listeners;
  int nextId = 1;
};

// Never destroyed: any thread may log, also while the process exits and while
// services (whose listeners unsubscribe as they go) are torn down.
LogState& State() {
  static LogState* state = new LogState();
  return *state;
}

std::atomic<bool> g_verbose{false};
std::atomic<bool> g_captureStacks{true};
thread_local bool t_inListener = false;

// The calling stack as text, one frame a line, innermost first, without the
// logging frames themselves. Symbols come from the dynamic symbol table, so
// frames of static functions may show only their offset.
std::string CaptureStackTrace(int skip) {
  void* frames[48];
  int n = ::backtrace(frames, 48);
  char** symbols = ::backtrace_symbols(frames, n);
  if (!symbols) return {};
  std::string out;
  for (int i = skip; i < n; ++i) {
    std::string line = symbols[i];
    // "binary(mangled+0x1f) [0x...]": demangle the part between '(' and '+'.
    auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
      if (status == 0 && readable) line = std::string(readable) + " (" + line.substr(0, open) + ")";
      std::free(readable);
    }
    out += line;
    out += '\n';
  }
  std::free(symbols);
  return out;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

int SubscribeLog(LogListener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void UnsubscribeLog(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void SetLogVerbose(bool verbose) { g_verbose = verbose; }

void SetLogStackCapture(bool capture) { g_captureStacks = capture; }

void LogMessage(LogType type, std::string_view message, std::string_view stackTrace) {
  bool severe = type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
  if (severe) {
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
  } else if (g_verbose) {
    std::fprintf(stdout, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
  }
  // A listener that logs must not recurse into the listeners.
  if (t_inListener) return;
  std::map<int, LogListener> copy;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    copy = s.listeners;
  }
  if (copy.empty()) return;
  t_inListener = true;
  std::string m(message), st(stackTrace);
  if (st.empty() && severe && g_captureStacks) st = CaptureStackTrace(2);
  for (auto& [id, l] : copy) l(type, m, st);
  t_inListener = false;
}

LogCapture::LogCapture() {
  id_ = SubscribeLog([this](LogType t, const std::string& m, const std::string&) { entries_.push_back({t, m}); });
}

LogCapture::~LogCapture() { UnsubscribeLog(id_); }

bool LogCapture::Contains(std::string_view needle, LogType minType) const {
  for (auto& e : entries_)
    if (static_cast<int>(e.type) >= static_cast<int>(minType) && e.message.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace eng
