#pragma once
// Opens links (consent pages, the store, mail) with the desktop's opener
// ("xdg-open"), started from an argument vector, never through a shell. Only
// "http", "https" and "mailto" links are opened; anything else is refused and
// logged. Headless runs only log the link.
//
// Main thread only. The opener's child processes are reaped at later calls and
// at Shutdown without waiting for them.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace eng {

class UrlOpener {
 public:
  // Starts a program from its argument vector; returns false when it could not start.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  static UrlOpener& Instance();

  UrlOpener();
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // True when the link was handed to the opener (or, headless, logged).
  bool Open(const std::string& url);
  // Scheme "http", "https" or "mailto" (any case) followed by something.
  static bool IsAllowed(std::string_view url);

  // Tests: record instead of starting a program; empty restores the opener.
  void SetLauncher(Launcher launcher);
  std::vector<std::string> Opened() const { return opened_; }
  void Shutdown();

  static constexpr const char* kOpener = "xdg-open";

 private:
  bool Spawn(const std::vector<std::string>& argv);
  void Reap();

  Launcher launcher_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace eng
