#pragma once
// RGBA8 images in memory: decoding PNG (and the other formats stb reads), and
// writing PNG. Rows are stored top row first, as image files store them.
// Thread-safe (no shared state).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct Bitmap {
  int width = 0;
  int height = 0;
  // width * height * 4 bytes, RGBA, top row first; empty for a loaded image that
  // gave its pixels up to a texture of its own (TextureLibrary.h)
  std::vector<std::uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  // Pixel at (x, y) with y counted from the top; out of range reads transparent black.
  glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 rgba);
  static Bitmap Filled(int width, int height, glm::u8vec4 rgba);
};

// Decodes an image file's bytes. `source` names it in error messages; nullopt
// (logged) when the bytes are not an image stb can read.
std::optional<Bitmap> DecodeBitmap(std::string_view bytes, const std::string& source);
std::optional<Bitmap> LoadBitmapFile(const std::string& path);
// PNG bytes of the image; empty on failure.
std::string EncodePng(const Bitmap& image);
// Writes the PNG atomically; false (logged) on failure.
bool SavePng(const Bitmap& image, const std::string& path);

}  // namespace eng
