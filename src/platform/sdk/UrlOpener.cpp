/*
 * Checks a link's scheme, records the link and starts the opener as a child process without
 * waiting for it. Open first reaps finished children, then passes the link to the launcher if one
 * is set, to the log in a headless run, or else to Spawn, which keeps the child's pid for a later
 * Reap. Accepted links are recorded even if the start then fails.
 */
#include "platform/sdk/UrlOpener.h"

#include <cctype>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

extern char** environ;

namespace eng {

UrlOpener& UrlOpener::Instance() {
  return ServiceInstance<UrlOpener>("UrlOpener", [] { return new UrlOpener(); });
}

UrlOpener::UrlOpener() = default;

UrlOpener::~UrlOpener() { Shutdown(); }

bool UrlOpener::IsAllowed(std::string_view url) {
  std::size_t colon = url.find(':');
  // Refuses text with no colon, an empty scheme (":x") and a bare scheme ("https:").
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool UrlOpener::Open(const std::string& url) {
  Reap();
  if (!IsAllowed(url)) {
    LogWarning("UrlOpener: refused \"" + url + "\" (only http, https and mailto links open)");
    return false;
  }
  opened_.push_back(url);
  if (launcher_) return launcher_({kOpener, url});
  if (AppFacts::Instance().headless) {
    LogInfo("UrlOpener: headless, not opening " + url);
    return true;
  }
  LogInfo("UrlOpener: opening " + url);
  return Spawn({kOpener, url});
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // The opener and the browser it starts may outlive the game: they get no
  // standard input or output and none of the game's other files (a script
  // driver's pipe would otherwise stay open after the game ends).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Descriptor 2 is not redirected, so the opener's error messages still go where the game's do.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = 0;
  // Searches PATH and returns the error number itself instead of setting errno.
  int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    LogWarning(std::string("UrlOpener: could not start ") + args[0]);
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // Zero means still running, so the pid stays; the pid itself or -1 drops it.
    return waitpid(pid, &status, WNOHANG) != 0;  // done (or not ours any more)
  });
}

void UrlOpener::SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

void UrlOpener::Shutdown() { Reap(); }

}  // namespace eng
