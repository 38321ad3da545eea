/*
 * Converts between encoded image files and RGBA8 pixel arrays, using stb for both directions.
 * Loading reads the whole file and passes its bytes to DecodeBitmap, which copies the result into
 * a Bitmap that owns its memory. Saving runs the other way: EncodePng builds the PNG in a string
 * and SavePng writes that string to disk. Failure shows as nullopt, an empty string or false.
 */
#include "platform/render/Bitmap.h"

#include <climits>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Assert.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

namespace eng {

glm::u8vec4 Bitmap::At(int x, int y) const {
  // The pixel count is checked too, because a bitmap can keep its size after its pixels were given
  // away.
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() < static_cast<std::size_t>(width) * height * 4) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 rgba) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Four bytes per pixel, row by row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 =
  // 36.
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  p[0] = rgba.r;
  p[1] = rgba.g;
  p[2] = rgba.b;
  p[3] = rgba.a;
}

Bitmap Bitmap::Filled(int width, int height, glm::u8vec4 rgba) {
  ENG_ASSERT(width >= 0 && height >= 0, "Bitmap::Filled needs a size of 0 or more");
  Bitmap img;
  img.width = width;
  img.height = height;
  // Widened before multiplying, so a large image doesn't overflow int.
  img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < img.pixels.size(); i += 4) std::memcpy(&img.pixels[i], &rgba, 4);
  return img;
}

std::optional<Bitmap> DecodeBitmap(std::string_view bytes, const std::string& source) {
  // stb takes the length as an int, so longer input is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    LogError("image " + source + ": empty or too large to decode");
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // The final 4 makes stb expand every image to RGBA; channels receives the file's own count and
  // is not used.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    LogError("image " + source + ": not a readable PNG/JPEG image (" + std::string(stbi_failure_reason()) + ")");
    return std::nullopt;
  }
  Bitmap img;
  img.width = w;
  img.height = h;
  img.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return img;
}

std::optional<Bitmap> LoadBitmapFile(const std::string& path) {
  auto bytes = fs::ReadFile(path);
  if (!bytes) {
    LogError("image " + path + ": cannot read the file");
    return std::nullopt;
  }
  return DecodeBitmap(*bytes, path);
}

std::string EncodePng(const Bitmap& image) {
  // stb reads height rows of width * 4 bytes, so a pixel array of another size is refused.
  if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return {};
  std::string out;
  // Captures nothing, so it converts to the plain function pointer stb expects; the output string
  // arrives through context.
  auto write = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(write, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4)) return {};
  return out;
}

bool SavePng(const Bitmap& image, const std::string& path) {
  std::string png = EncodePng(image);
  if (png.empty()) {
    LogError("screenshot " + path + ": nothing to encode (" + std::to_string(image.width) + "x" +
             std::to_string(image.height) + ")");
    return false;
  }
  return fs::WriteFileAtomic(path, png);
}

}  // namespace eng
