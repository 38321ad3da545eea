#include "platform/render/TextureLibrary.h"

#include <map>
#include <set>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace eng {

namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> byPath;
  std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> byName;
  std::set<std::string, std::less<>> missing;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string Stem(const std::string& path) {
  std::string name = fs::FileName(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::shared_ptr<const Bitmap> LoadFromFile(const std::string& file) {
  auto img = LoadBitmapFile(file);
  return img ? std::make_shared<const Bitmap>(std::move(*img)) : nullptr;
}

}  // namespace

std::shared_ptr<const Bitmap> LoadBitmapResource(const std::string& pathOrName) {
  if (pathOrName.empty()) return nullptr;
  Cache& c = TheCache();
  if (auto it = c.byPath.find(pathOrName); it != c.byPath.end()) return it->second;
  // A bare name resolves as soon as an image of that name is loaded, even
  // after an earlier miss.
  if (auto it = c.byName.find(pathOrName); it != c.byName.end()) return it->second;
  if (c.missing.count(pathOrName)) return nullptr;
  std::shared_ptr<const Bitmap> img;
  if (auto file = ResolveResourcePath(pathOrName, {".png", ".jpg", ".jpeg"})) img = LoadFromFile(*file);
  else
    LogError("image '" + pathOrName + "': no .png or .jpg of that resource path under the assets folder, and no loaded sprite of that name");
  if (!img) {
    c.missing.insert(pathOrName);  // logged once
    return nullptr;
  }
  c.byName.emplace(Stem(pathOrName), img);
  c.byPath.emplace(pathOrName, img);
  return img;
}

int PreloadBitmapFolder(const std::string& folder) {
  if (App().assetsPath.empty()) InitAppFacts();
  std::string root = fs::Join(App().assetsPath, folder);
  if (!fs::IsDirectory(root)) {
    LogError("images: no folder " + folder + " under the assets folder " + App().assetsPath);
    return 0;
  }
  int count = 0;
  std::vector<std::string> pending{folder};
  while (!pending.empty()) {
    std::string rel = pending.back();
    pending.pop_back();
    for (const std::string& entry : fs::ListDirectory(fs::Join(App().assetsPath, rel))) {
      std::string childRel = rel + "/" + entry;
      std::string full = fs::Join(App().assetsPath, childRel);
      if (fs::IsDirectory(full)) {
        pending.push_back(childRel);
        continue;
      }
      auto dot = entry.rfind('.');
      std::string ext = dot == std::string::npos ? "" : entry.substr(dot);
      if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
      std::string resource = childRel.substr(0, childRel.size() - ext.size());
      if (LoadBitmapResource(resource)) ++count;
    }
  }
  return count;
}

const std::shared_ptr<const Bitmap>& WhiteBitmap() {
  static const std::shared_ptr<const Bitmap> white = std::make_shared<const Bitmap>(Bitmap::Filled(1, 1, {255, 255, 255, 255}));
  return white;
}

void ClearBitmapCache() {
  TheCache() = Cache{};
}

}  // namespace eng
