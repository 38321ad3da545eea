/*
 * Answers questions about a sprite's size, border and pixels per unit by path. GetSpriteInfo looks
 * in a per-path cache, then asks the installed provider or, when none is set, the asset reader,
 * which takes the size from the PNG header and lets the sidecar JSON replace the defaults. A miss
 * is cached too, as the fallback value.
 */
#include "platform/ui/SpriteInfo.h"

#include <fstream>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace eng {
namespace {

SpriteInfoProvider& Provider() {
  static SpriteInfoProvider p;
  return p;
}

using SpriteInfoMap = std::unordered_map<std::string, SpriteInfo>;
struct SpriteInfoCacheService {  // a type of its own: service slots are per type
  SpriteInfoMap map;
};
SpriteInfoMap& Cache() {
  return ServiceInstance<SpriteInfoCacheService>("SpriteInfoCache", [] { return new SpriteInfoCacheService(); }).map;
}

// Each cast comes before its shift because a byte of 128 or more shifted by 24 would overflow a
// signed int. Bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A field stays at its default when its key is absent or malformed. The two keys are checked
// apart, so a bad border does not lose a good pixelsPerUnit.
void ReadSidecar(const std::string& path, SpriteInfo& info) {
  auto file = ResolveResourcePath(path, {".sprite.json"});
  if (!file) return;
  std::ifstream in(*file);
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test reports.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogError("sprite settings '" + *file + "': expected a JSON object with \"border\" and \"pixelsPerUnit\"");
    return;
  }
  if (auto b = j.find("border"); b != j.end()) {
    if (b->is_array() && b->size() == 4 && std::all_of(b->begin(), b->end(), [](auto& x) { return x.is_number(); }))
      info.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
    else
      LogError("sprite settings '" + *file + "': \"border\" must be four numbers [left, bottom, right, top]");
  }
  if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
    if (p->is_number() && p->get<float>() > 0.0f)
      info.pixelsPerUnit = p->get<float>();
    else
      LogError("sprite settings '" + *file + "': \"pixelsPerUnit\" must be a number above 0");
  }
}

}  // namespace

bool ReadPngSize(const std::string& bytes, int& width, int& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (0-7), the chunk length (8-11), the type (12-15), the width
  // (16-19) and the height (20-23).
  if (bytes.size() < 24) return false;
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!std::equal(kSignature, kSignature + 8, p) || std::string_view(bytes).substr(12, 4) != "IHDR") return false;
  std::uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  // Up to 2^24 a whole number is exact in a float, which is how SpriteInfo stores the size. The
  // outputs are written only after this check.
  if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::optional<SpriteInfo> ReadSpriteInfoFromAssets(const std::string& path) {
  auto file = ResolveResourcePath(path, {".png"});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::string header(24, '\0');
  in.read(header.data(), 24);
  // A file shorter than 24 bytes shrinks the string, so ReadPngSize rejects it.
  header.resize(static_cast<std::size_t>(in.gcount()));
  int w = 0, h = 0;
  if (!ReadPngSize(header, w, h)) {
    LogError("sprite '" + path + "' (" + *file + ") is not a PNG file");
    return std::nullopt;
  }
  SpriteInfo info;
  info.size = {static_cast<float>(w), static_cast<float>(h)};
  info.found = true;
  ReadSidecar(path, info);
  return info;
}

void SetSpriteInfoProvider(SpriteInfoProvider provider) {
  Provider() = std::move(provider);
  // Cached entries came from the previous provider.
  ClearSpriteInfoCache();
}

SpriteInfo GetSpriteInfo(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::optional<SpriteInfo> info = Provider() ? Provider()(path) : ReadSpriteInfoFromAssets(path);
  if (!info) {
    LogWarning("sprite '" + path + "' not found; its native size counts as 100 x 100");
    info = SpriteInfo{};
  }
  cache[path] = *info;
  return *info;
}

void ClearSpriteInfoCache() { Cache().clear(); }

}  // namespace eng
