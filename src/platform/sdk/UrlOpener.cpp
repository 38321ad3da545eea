#include "platform/sdk/UrlOpener.h"

#include <cctype>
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
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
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
    return waitpid(pid, &status, WNOHANG) != 0;  // done (or not ours any more)
  });
}

void UrlOpener::SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

void UrlOpener::Shutdown() { Reap(); }

}  // namespace eng
