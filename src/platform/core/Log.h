#pragma once
// Engine log. Messages have a type; listeners subscribe to every message (the
// framework's file log is one). Errors, asserts and exceptions also go to stderr,
// and when the caller gives no stack trace, listeners receive the calling stack.
// Thread-safe: any thread may log; listeners run on the logging thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);  // "Log", "Warning", "Error", "Assert", "Exception"

using LogListener = std::function<void(LogType type, const std::string& message, const std::string& stackTrace)>;

// Returns an id for Unsubscribe.
int SubscribeLog(LogListener listener);
void UnsubscribeLog(int id);

void LogMessage(LogType type, std::string_view message, std::string_view stackTrace = {});
inline void LogInfo(std::string_view m) { LogMessage(LogType::Log, m); }
inline void LogWarning(std::string_view m) { LogMessage(LogType::Warning, m); }
inline void LogError(std::string_view m) { LogMessage(LogType::Error, m); }
inline void LogAssert(std::string_view m) { LogMessage(LogType::Assert, m); }
inline void LogException(std::string_view m) { LogMessage(LogType::Exception, m); }

// Whether severe messages logged without a stack trace get the calling stack
// (default on; tests of exact log text turn it off).
void SetLogStackCapture(bool capture);

// Plain log and warning lines go to stdout only when verbose (default off, so tests stay quiet).
void SetLogVerbose(bool verbose);
bool LogVerbose();

// Collects messages for tests while alive.
class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<Entry>& Entries() const { return entries_; }
  // True when some entry of at least `minType` severity contains `needle`.
  bool Contains(std::string_view needle, LogType minType = LogType::Log) const;
  void Clear() { entries_.clear(); }

 private:
  int id_;
  std::vector<Entry> entries_;
};

}  // namespace eng
