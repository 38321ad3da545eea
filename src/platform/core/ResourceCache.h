#pragma once
// A cache of loaded resources of one kind (images, sound clips...), by resource
// path and by bare name: a resource asked for by bare name ("G_TouchEnd") is
// found once any resource of that name has been loaded (the start scene preloads
// folders for this). A path that failed to load is remembered, so its error is
// logged once. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace eng {

// The last path element without its extension: "Sounds/Global/G_Tap.wav" -> "G_Tap".
std::string ResourceStem(const std::string& path);

template <typename T>
class ResourceCache {
 public:
  // Loads `resourcePath` (logging its own errors); null when that fails.
  using Loader = std::function<std::shared_ptr<const T>(const std::string& resourcePath)>;

  std::shared_ptr<const T> Get(const std::string& pathOrName, const Loader& load) {
    if (pathOrName.empty()) return nullptr;
    if (auto it = byPath_.find(pathOrName); it != byPath_.end()) return it->second;
    // A bare name resolves as soon as a resource of that name is loaded, even after an earlier miss.
    if (auto it = byName_.find(pathOrName); it != byName_.end()) return it->second;
    if (missing_.count(pathOrName)) return nullptr;
    std::shared_ptr<const T> loaded = load(pathOrName);
    if (!loaded) {
      missing_.insert(pathOrName);
      return nullptr;
    }
    byName_.emplace(ResourceStem(pathOrName), loaded);
    byPath_.emplace(pathOrName, loaded);
    return loaded;
  }

  void Clear() {
    byPath_.clear();
    byName_.clear();
    missing_.clear();
  }

 private:
  std::map<std::string, std::shared_ptr<const T>, std::less<>> byPath_;
  std::map<std::string, std::shared_ptr<const T>, std::less<>> byName_;
  std::set<std::string, std::less<>> missing_;
};

}  // namespace eng
