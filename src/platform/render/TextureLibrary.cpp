/*
 * Loads images through a process-wide cache and remembers, by address, which file each came from.
 * That second table lets an image give up its decoded pixels and read them back later, while
 * callers hold it as const throughout. Its entries are weak, so each lookup checks that the
 * address still belongs to the same image.
 */
#include "platform/render/TextureLibrary.h"

#include <unordered_map>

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

// The images read from files, by address: their file, and a handle that may
// change their pixels (they are made non-const; callers see them as const).
struct FileImage {
  // Weak, so this table never keeps an image alive. An entry can outlive its image until the
  // address is looked up or loaded again, or the table is cleared.
  std::weak_ptr<Bitmap> image;
  std::string file;
};
using FileImages = std::unordered_map<const Bitmap*, FileImage>;

FileImages& TheFileImages() {
  return ServiceInstance<FileImages>("TextureFiles", [] { return new FileImages(); });
}

std::shared_ptr<const Bitmap> LoadFromFile(const std::string& file) {
  auto img = LoadBitmapFile(file);
  if (!img) return nullptr;
  auto image = std::make_shared<Bitmap>(std::move(*img));
  // Assigning, not inserting, replaces any entry left by a dead image at this address.
  TheFileImages()[image.get()] = FileImage{image, file};
  return image;
}

// The writable image behind `image` and its file, when it was read from one.
std::shared_ptr<Bitmap> FileImageOf(const std::shared_ptr<const Bitmap>& image, std::string* file) {
  if (!image) return nullptr;
  FileImages& images = TheFileImages();
  auto it = images.find(image.get());
  if (it == images.end()) return nullptr;
  // Null when the recorded image has died, which the comparison below treats as a mismatch.
  std::shared_ptr<Bitmap> writable = it->second.image.lock();
  if (writable != image) {
    // The address was reused by an image of another source.
    images.erase(it);
    return nullptr;
  }
  if (file) *file = it->second.file;
  return writable;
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

// Held for good, so a texture made from it does not expire. It has no file entry, so
// DropBitmapPixels refuses it.
const std::shared_ptr<const Bitmap>& WhiteBitmap() {
  static const std::shared_ptr<const Bitmap> white = std::make_shared<const Bitmap>(Bitmap::Filled(1, 1, {255, 255, 255, 255}));
  return white;
}

// Images still held elsewhere stay alive but lose their file entry, so their pixels can no longer
// be dropped or read again.
void ClearBitmapCache() {
  TheCache().Clear();
  TheFileImages().clear();
}

bool DropBitmapPixels(const std::shared_ptr<const Bitmap>& image) {
  std::shared_ptr<Bitmap> writable = FileImageOf(image, nullptr);
  if (!writable) return false;
  // Swapping with an empty vector releases the memory; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(writable->pixels);
  return true;
}

bool RestoreBitmapPixels(const std::shared_ptr<const Bitmap>& image) {
  if (!image) return false;
  // Pixels still present, or an image that is empty anyway, leave nothing to read.
  if (!image->pixels.empty() || image->Empty()) return true;
  std::string file;
  std::shared_ptr<Bitmap> writable = FileImageOf(image, &file);
  if (!writable) return false;
  auto again = LoadBitmapFile(file);
  // The size must match because holders still rely on the old one: a 64 x 64 image whose file is
  // now 128 x 128 is refused and left without pixels.
  if (!again || again->width != writable->width || again->height != writable->height) {
    LogError("image '" + file + "': could not be read again for a new texture (changed or gone since it was loaded)");
    return false;
  }
  // Written into the shared object, so everyone holding the image sees the pixels again.
  writable->pixels = std::move(again->pixels);
  return true;
}

}  // namespace eng
