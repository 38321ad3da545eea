#include "platform/render/TextureLibrary.h"


#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceCache.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace eng {

namespace {

ResourceCache<Bitmap>& TheCache() {
  return ServiceInstance<ResourceCache<Bitmap>>("TextureCache", [] { return new ResourceCache<Bitmap>(); });
}

std::shared_ptr<const Bitmap> LoadFromFile(const std::string& file) {
  auto img = LoadBitmapFile(file);
  return img ? std::make_shared<const Bitmap>(std::move(*img)) : nullptr;
}

}  // namespace

std::shared_ptr<const Bitmap> LoadBitmapResource(const std::string& pathOrName) {
  return TheCache().Get(pathOrName, [](const std::string& path) -> std::shared_ptr<const Bitmap> {
    if (auto file = ResolveResourcePath(path, {".png", ".jpg", ".jpeg"})) return LoadFromFile(*file);
    LogError("image '" + path +
             "': no .png or .jpg of that resource path under the assets folder, and no loaded sprite of that name");
    return nullptr;
  });
}

int PreloadBitmapFolder(const std::string& folder) {
  int count = 0;
  for (const std::string& resource : FindResources(folder, {".png", ".jpg", ".jpeg"}, "images"))
    if (LoadBitmapResource(resource)) ++count;
  return count;
}

const std::shared_ptr<const Bitmap>& WhiteBitmap() {
  static const std::shared_ptr<const Bitmap> white = std::make_shared<const Bitmap>(Bitmap::Filled(1, 1, {255, 255, 255, 255}));
  return white;
}

void ClearBitmapCache() { TheCache().Clear(); }

}  // namespace eng
