#include "platform/core/Resources.h"

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

namespace eng {

std::optional<std::string> ResolveResourcePath(const std::string& resourcePath,
                                               const std::vector<std::string>& extensions) {
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath.front() == '/')
    return std::nullopt;
  if (App().assetsPath.empty()) InitAppFacts();
  std::string base = fs::Join(App().assetsPath, resourcePath);
  for (auto& ext : extensions) {
    std::string p = base + ext;
    if (fs::Exists(p) && !fs::IsDirectory(p)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> TryLoadTextAsset(const std::string& resourcePath) {
  static const std::vector<std::string> kTextExtensions = {".txt", ".csv", ".json", ".bytes", ".tsv", ""};
  auto file = ResolveResourcePath(resourcePath, kTextExtensions);
  if (!file) return std::nullopt;
  return fs::ReadFile(*file);
}

std::optional<std::string> LoadTextAsset(const std::string& resourcePath) {
  auto text = TryLoadTextAsset(resourcePath);
  if (!text) LogError("missing text resource '" + resourcePath + "' under " + App().assetsPath);
  return text;
}

}  // namespace eng
