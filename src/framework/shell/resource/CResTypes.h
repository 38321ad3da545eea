#pragma once
// The resource kinds the resource manager caches, and the framework's records for
// the kinds that have no engine type of their own: sprites (a rectangle of a
// texture), sprite atlases (a named list of sprites), node templates (the parsed
// data a copy is built from) and text assets.
//
// A sprite atlas is a JSON file under the assets folder listing the sprites it
// holds by resource path, and optionally folders whose images it takes in:
//   { "sprites": ["Sprites/Global/DefSprite"], "folders": ["Sprites/UI"] }
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace eng {
struct AudioClip;
struct Bitmap;
class Node;
class World;
}  // namespace eng

enum class EResKind {
  NONE = -1,
  SHADER,
  FONT,
  SPRITE,
  TEXTURE,
  MATERIAL,
  AUDIO_CLIP,
  TEXT_ASSET,
  OBJ_TEMPLATE,
  SPRITE_ATLAS,
  DATA_ASSET,
  MAX_VALUE
};

struct STSprite {
  std::string m_oName;
  // The resource path an Image draws it by; empty draws a plain rectangle (the
  // white texture).
  std::string m_oPath;
  std::shared_ptr<const eng::Bitmap> m_oTexture;
  glm::vec4 m_stRect{0.0f};  // x, y, width, height in pixels of the texture
  glm::vec2 m_stPivot{0.5f};
  float m_fPixelsPerUnit = 100.0f;
};

struct STTextAsset {
  std::string m_oName;
  std::string m_oText;
};

struct STObjTemplate {
  std::string m_oPath;
  std::shared_ptr<const nlohmann::json> m_oData;
  // A copy under `a_pParent` (null: top level), inactive when `a_bIsActive` is
  // false so that its components wake only when it is shown. Null when the
  // template has no data.
  eng::Node* Instantiate(eng::World& a_oWorld, eng::Node* a_pParent, bool a_bIsActive = true) const;
};

// A data asset as its parsed JSON; typed assets are registered with their own
// creator (CResManager::AddResCreator).
struct STDataAsset {
  std::string m_oPath;
  nlohmann::json m_oData;
};

class CSpriteAtlas {
 public:
  CSpriteAtlas(std::string a_oName, std::vector<STSprite> a_oSprites);
  const std::string& Name() const { return m_oName; }
  int SpriteCount() const { return static_cast<int>(m_oSprites.size()); }
  // Copies of the atlas's sprites, each named "<name>(Clone)" as copies are.
  std::vector<STSprite> GetSprites() const;
  // A copy of the sprite of that name (without "(Clone)"), or null.
  std::shared_ptr<const STSprite> GetSprite(const std::string& a_oName) const;

 private:
  std::string m_oName;
  std::vector<STSprite> m_oSprites;
};

// The kind each resource type is cached as.
template <typename T>
struct CResKindOf;
template <>
struct CResKindOf<STSprite> {
  static constexpr EResKind KIND = EResKind::SPRITE;
};
template <>
struct CResKindOf<eng::Bitmap> {
  static constexpr EResKind KIND = EResKind::TEXTURE;
};
template <>
struct CResKindOf<eng::AudioClip> {
  static constexpr EResKind KIND = EResKind::AUDIO_CLIP;
};
template <>
struct CResKindOf<STTextAsset> {
  static constexpr EResKind KIND = EResKind::TEXT_ASSET;
};
template <>
struct CResKindOf<STObjTemplate> {
  static constexpr EResKind KIND = EResKind::OBJ_TEMPLATE;
};
template <>
struct CResKindOf<CSpriteAtlas> {
  static constexpr EResKind KIND = EResKind::SPRITE_ATLAS;
};
template <>
struct CResKindOf<STDataAsset> {
  static constexpr EResKind KIND = EResKind::DATA_ASSET;
};
