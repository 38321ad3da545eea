#pragma once
// What the UI knows of a sprite without its pixels: its size in pixels, its
// nine-slice border and its pixels per unit. The pixels themselves belong to the
// render backend, which may install its own provider (it knows every sprite it
// loaded, atlases included).
//
// The default provider reads the width and height from the PNG header of
// "<assets>/<path>.png" and, when "<assets>/<path>.sprite.json" exists, the border
// ([left, bottom, right, top] in pixels) and pixelsPerUnit from it:
//   { "border": [12, 12, 12, 12], "pixelsPerUnit": 100 }
// A sprite that cannot be found is 100 x 100 pixels (logged once). Results are
// cached per path until ClearSpriteInfoCache. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace eng {

struct SpriteInfo {
  glm::vec2 size{100.0f, 100.0f};  // pixels
  glm::vec4 border{0.0f};          // left, bottom, right, top, pixels
  float pixelsPerUnit = 100.0f;
  bool found = false;              // false: the fallback size
};

using SpriteInfoProvider = std::function<std::optional<SpriteInfo>(const std::string& path)>;

// Null restores the default provider. Clears the cache.
void SetSpriteInfoProvider(SpriteInfoProvider provider);
// Info of a sprite by resource path; never fails (fallback size when unknown).
SpriteInfo GetSpriteInfo(const std::string& path);
// The default provider's answer (nullopt when no file backs the path).
std::optional<SpriteInfo> ReadSpriteInfoFromAssets(const std::string& path);
void ClearSpriteInfoCache();

// Width and height from the bytes of a PNG file; false when they are not a PNG.
bool ReadPngSize(const std::string& bytes, int& width, int& height);

}  // namespace eng
