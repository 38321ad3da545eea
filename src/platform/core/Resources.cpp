/*
 * Maps resource paths without extension to files under the assets folder, reads text assets and
 * lists folders. The single-file lookups go through ResolveResourcePath, which reports absence by
 * nullopt and logs nothing, so its callers decide whether a missing file is an error. The assets
 * folder comes from the shared AppFacts, filled on first need.
 */
#include "platform/core/Resources.h"

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceCache.h"

namespace eng {

std::optional<std::string> ResolveResourcePath(const std::string& resourcePath,
                                               const std::vector<std::string>& extensions) {
  // Any ".." is refused, even inside a name such as "a..b", as is a leading slash.
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath.front() == '/')
    return std::nullopt;
  if (AppFacts::Instance().assetsPath.empty()) InitAppFacts();
  std::string base = fs::Join(AppFacts::Instance().assetsPath, resourcePath);
  for (auto& ext : extensions) {
    std::string p = base + ext;
    // The directory test matters for the "" extension, where the base path may name a folder.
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
  if (!text) LogError("missing text resource '" + resourcePath + "' under " + AppFacts::Instance().assetsPath);
  return text;
}

// Files that differ only in extension give the same path twice when both extensions are asked for:
// a.png and a.jpg both yield "a".
std::vector<std::string> FindResources(const std::string& folder, const std::vector<std::string>& extensions,
                                       const std::string& kind) {
  if (AppFacts::Instance().assetsPath.empty()) InitAppFacts();
  std::vector<std::string> found;
  if (!fs::IsDirectory(fs::Join(AppFacts::Instance().assetsPath, folder))) {
    LogError(kind + ": no folder " + folder + " under the assets folder " + AppFacts::Instance().assetsPath);
    return found;
  }
  std::vector<std::string> pending{folder};
  while (!pending.empty()) {
    // Taking from the back makes the walk depth first: a folder's own files are listed before
    // those of its subfolders, and the subfolder found last is entered first.
    std::string rel = pending.back();
    pending.pop_back();
    for (const std::string& entry : fs::ListDirectory(fs::Join(AppFacts::Instance().assetsPath, rel))) {
      std::string childRel = rel + "/" + entry;
      if (fs::IsDirectory(fs::Join(AppFacts::Instance().assetsPath, childRel))) {
        pending.push_back(childRel);
        continue;
      }
      auto dot = entry.rfind('.');
      // The extension keeps its dot, so "a.b.png" gives ".png"; a name without a dot matches only
      // "".
      std::string ext = dot == std::string::npos ? "" : entry.substr(dot);
      for (const std::string& e : extensions)
        if (ext == e) found.push_back(childRel.substr(0, childRel.size() - ext.size()));
    }
  }
  return found;
}

// Only the last extension is cut: "x/a.b.wav" gives "a.b".
std::string ResourceStem(const std::string& path) {
  std::string name = fs::FileName(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace eng
