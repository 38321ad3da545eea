/*
 * Turns resource paths into shared, typed objects and keeps the results in a map per kind. A typed
 * call such as GetRes goes to FindOrLoad, which answers from the map or runs the kind's creator
 * and stores what comes back. Values sit in a std::any around a shared_ptr to const T, so an entry
 * can be read back only as exactly that type. The loaders at the top are the default creators,
 * which SetupDefaults installs on construction and after a Reset. Atlases and node templates keep
 * their parsed data unchanged and hand out copies or new nodes.
 */
#include "framework/shell/resource/CResManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceCache.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/SpriteInfo.h"

namespace {

const char* KindName(EResKind a_eKind) {
  switch (a_eKind) {
    case EResKind::SHADER: return "shader";
    case EResKind::FONT: return "font";
    case EResKind::SPRITE: return "sprite";
    case EResKind::TEXTURE: return "texture";
    case EResKind::MATERIAL: return "material";
    case EResKind::AUDIO_CLIP: return "audio clip";
    case EResKind::TEXT_ASSET: return "text asset";
    case EResKind::OBJ_TEMPLATE: return "node template";
    case EResKind::SPRITE_ATLAS: return "sprite atlas";
    case EResKind::DATA_ASSET: return "data asset";
    default: return "resource";
  }
}

// File types searched when a whole folder is loaded. An empty list marks a kind that LoadKindReses
// refuses with an error.
std::vector<std::string> KindExtensions(EResKind a_eKind) {
  switch (a_eKind) {
    case EResKind::SPRITE:
    case EResKind::TEXTURE: return {".png", ".jpg"};
    case EResKind::AUDIO_CLIP: return {".wav", ".ogg"};
    case EResKind::TEXT_ASSET: return {".txt", ".csv", ".json", ".bytes", ".tsv"};
    case EResKind::OBJ_TEMPLATE:
    case EResKind::SPRITE_ATLAS:
    case EResKind::DATA_ASSET: return {".json"};
    default: return {};
  }
}

// Makes one sprite of the whole image: a 64 x 32 image gets the rectangle 0, 0, 64, 32. The pivot
// stays at the record's default.
std::shared_ptr<const STSprite> LoadSprite(const std::string& a_oPath) {
  auto oTexture = eng::LoadBitmapResource(a_oPath);
  if (!oTexture) return nullptr;
  auto oSprite = std::make_shared<STSprite>();
  oSprite->m_oName = eng::ResourceStem(a_oPath);
  oSprite->m_oPath = a_oPath;
  oSprite->m_oTexture = oTexture;
  oSprite->m_stRect = {0.0f, 0.0f, static_cast<float>(oTexture->width), static_cast<float>(oTexture->height)};
  oSprite->m_fPixelsPerUnit = eng::GetSpriteInfo(a_oPath).pixelsPerUnit;
  return oSprite;
}

std::shared_ptr<const STTextAsset> LoadText(const std::string& a_oPath) {
  auto oText = eng::LoadTextAsset(a_oPath);
  if (!oText) return nullptr;
  return std::make_shared<STTextAsset>(STTextAsset{eng::ResourceStem(a_oPath), std::move(*oText)});
}

std::shared_ptr<const STObjTemplate> LoadObjTemplate(const std::string& a_oPath) {
  auto oData = eng::LoadTemplate(a_oPath);
  if (!oData) return nullptr;
  return std::make_shared<STObjTemplate>(STObjTemplate{a_oPath, std::move(oData)});
}

std::shared_ptr<const STDataAsset> LoadDataAsset(const std::string& a_oPath) {
  auto oText = eng::LoadTextAsset(a_oPath);
  if (!oText) return nullptr;
  // Parsed without exceptions: malformed text gives a discarded value, which is tested next. The
  // last argument lets the file contain comments.
  nlohmann::json oJson = nlohmann::json::parse(*oText, nullptr, false, true);
  if (oJson.is_discarded()) {
    eng::LogError(a_oPath + ": data asset is not JSON");
    return nullptr;
  }
  return std::make_shared<STDataAsset>(STDataAsset{a_oPath, std::move(oJson)});
}

std::shared_ptr<const CSpriteAtlas> LoadAtlas(const std::string& a_oPath) {
  auto oText = eng::LoadTextAsset(a_oPath);
  if (!oText) return nullptr;
  nlohmann::json oJson = nlohmann::json::parse(*oText, nullptr, false, true);
  if (oJson.is_discarded() || !oJson.is_object()) {
    eng::LogError(a_oPath + ": sprite atlas is not a JSON object");
    return nullptr;
  }
  std::vector<std::string> oPaths;
  // An absent key is fine and gives null silently; a key that is no list is logged and then
  // treated as absent. The pointer refers into oJson, which must outlive its use.
  auto Collect = [&](const char* a_pKey) -> const nlohmann::json* {
    auto it = oJson.find(a_pKey);
    if (it == oJson.end()) return nullptr;
    if (!it->is_array()) {
      eng::LogError(a_oPath + ": \"" + a_pKey + "\" of a sprite atlas must be a list of resource paths");
      return nullptr;
    }
    return &*it;
  };
  // Listed sprites go in before those found in folders, and duplicates are kept. GetSprite takes
  // the first match, so a listed sprite wins over one of the same name from a folder.
  if (const nlohmann::json* pSprites = Collect("sprites"))
    for (const auto& oEntry : *pSprites)
      if (oEntry.is_string()) oPaths.push_back(oEntry.get<std::string>());
  if (const nlohmann::json* pFolders = Collect("folders"))
    for (const auto& oEntry : *pFolders)
      if (oEntry.is_string())
        for (std::string& oFound : eng::FindResources(oEntry.get<std::string>(), {".png", ".jpg"}, "sprite atlas"))
          oPaths.push_back(std::move(oFound));
  std::vector<STSprite> oSprites;
  for (const std::string& oSpritePath : oPaths) {
    auto oSprite = LoadSprite(oSpritePath);
    if (oSprite)
      oSprites.push_back(*oSprite);
    else
      eng::LogError(a_oPath + ": sprite atlas lists " + oSpritePath + ", which is no image; it is left out");
  }
  return std::make_shared<CSpriteAtlas>(eng::ResourceStem(a_oPath), std::move(oSprites));
}

// Removes one suffix at most: "Coin(Clone)" becomes "Coin", and "Coin(Clone)(Clone)" becomes
// "Coin(Clone)". The size test keeps the unsigned subtraction from wrapping on shorter names.
std::string WithoutCloneSuffix(std::string a_oName) {
  const std::string oSuffix = CResManager::CLONE_SUFFIX;
  if (a_oName.size() >= oSuffix.size() && a_oName.compare(a_oName.size() - oSuffix.size(), oSuffix.size(), oSuffix) == 0)
    a_oName.erase(a_oName.size() - oSuffix.size());
  return a_oName;
}

}  // namespace

CResManager::CResManager() { SetupDefaults(); }

void CResManager::Reset() {
  m_oResListContainer.clear();
  // Added creators go as well, so a caller that needs its own must add them again after a Reset.
  m_oResCreatorList.clear();
  SetupDefaults();
}

void CResManager::SetupDefaults() {
  // Indexing alone creates an empty list for each kind.
  for (int i = 0; i < static_cast<int>(EResKind::MAX_VALUE); ++i) m_oResListContainer[static_cast<EResKind>(i)];
  m_oResCreatorList[EResKind::SPRITE] = WrapCreator<STSprite>(LoadSprite);
  m_oResCreatorList[EResKind::TEXTURE] = WrapCreator<eng::Bitmap>(
      [](const std::string& a_oPath) -> std::shared_ptr<const eng::Bitmap> { return eng::LoadBitmapResource(a_oPath); });
  m_oResCreatorList[EResKind::AUDIO_CLIP] = WrapCreator<eng::AudioClip>(
      [](const std::string& a_oPath) -> std::shared_ptr<const eng::AudioClip> { return eng::LoadAudioClip(a_oPath); });
  m_oResCreatorList[EResKind::TEXT_ASSET] = WrapCreator<STTextAsset>(LoadText);
  m_oResCreatorList[EResKind::OBJ_TEMPLATE] = WrapCreator<STObjTemplate>(LoadObjTemplate);
  m_oResCreatorList[EResKind::SPRITE_ATLAS] = WrapCreator<CSpriteAtlas>(LoadAtlas);
  m_oResCreatorList[EResKind::DATA_ASSET] = WrapCreator<STDataAsset>(LoadDataAsset);

  // One pixel at one pixel per unit, so the sprite measures one unit each way around its centre.
  // AddRes names the type explicitly to store a pointer to const, the type GetRes asks for.
  auto oDefSprite = std::make_shared<STSprite>();
  oDefSprite->m_oName = DEF_SPRITE_NAME;
  oDefSprite->m_oTexture = eng::WhiteBitmap();
  oDefSprite->m_stRect = {0.0f, 0.0f, 1.0f, 1.0f};
  oDefSprite->m_stPivot = {0.5f, 0.5f};
  oDefSprite->m_fPixelsPerUnit = 1.0f;
  AddRes<STSprite>(DEF_SPRITE_NAME, oDefSprite, true);
}

// The result points into the map and holds until the entry is removed or replaced, so GetKindRes
// copies the shared pointer at once. Without auto-create an unknown path gives null and stores
// nothing.
const std::any* CResManager::FindOrLoad(EResKind a_eKind, const std::string& a_oPath, bool a_bIsAutoCreate) {
  auto& oList = m_oResListContainer[a_eKind];
  if (auto it = oList.find(a_oPath); it != oList.end()) return &it->second;
  if (!a_bIsAutoCreate) return nullptr;
  std::any oRes;
  if (auto itCreator = m_oResCreatorList.find(a_eKind); itCreator != m_oResCreatorList.end() && itCreator->second)
    oRes = itCreator->second(a_oPath);
  else
    eng::LogError(std::string("Resource manager: no loader for ") + KindName(a_eKind) + " " + a_oPath);
  // Stored whatever the outcome. A default loader that fails leaves a null shared pointer inside
  // the value, a kind without a loader leaves an empty value, and GetKindRes answers null for
  // both.
  return &oList.emplace(a_oPath, std::move(oRes)).first->second;
}

// Also true for a path whose load failed, since that result is an entry too.
bool CResManager::IsCached(EResKind a_eKind, const std::string& a_oPath) const {
  auto it = m_oResListContainer.find(a_eKind);
  return it != m_oResListContainer.end() && it->second.count(a_oPath) > 0;
}

// Without a_bIsReplace a remembered failure counts as present and blocks the new resource; replace
// it or remove the path first.
void CResManager::AddAny(EResKind a_eKind, const std::string& a_oPath, std::any a_oRes, bool a_bIsReplace) {
  auto& oList = m_oResListContainer[a_eKind];
  if (a_bIsReplace)
    oList[a_oPath] = std::move(a_oRes);
  else
    oList.emplace(a_oPath, std::move(a_oRes));
}

void CResManager::RemoveAny(EResKind a_eKind, const std::string& a_oPath, bool a_bIsUnload) {
  m_oResListContainer[a_eKind].erase(a_oPath);
  // This call takes no path, so it is not limited to the template removed here. Other templates in
  // this manager's own map stay cached.
  if (a_bIsUnload && a_eKind == EResKind::OBJ_TEMPLATE) eng::ClearTemplateCache();
}

// The defaults count as present: a new sprite loader, for example, takes effect only with
// a_bIsReplace. Resources already cached stay as the earlier creator made them.
void CResManager::AddKindCreator(EResKind a_eKind, CResCreator a_oCreator, bool a_bIsReplace) {
  if (a_bIsReplace)
    m_oResCreatorList[a_eKind] = std::move(a_oCreator);
  else
    m_oResCreatorList.emplace(a_eKind, std::move(a_oCreator));
}

void CResManager::RemoveResCreator(EResKind a_eKind) { m_oResCreatorList.erase(a_eKind); }

std::vector<std::any> CResManager::LoadKindReses(EResKind a_eKind, const std::string& a_oFolderPath) {
  std::vector<std::any> oReses;
  auto oExtensions = KindExtensions(a_eKind);
  if (oExtensions.empty()) {
    eng::LogError(std::string("Resource manager: ") + KindName(a_eKind) + "s cannot be loaded from folders (" +
                  a_oFolderPath + ")");
    return oReses;
  }
  auto itCreator = m_oResCreatorList.find(a_eKind);
  if (itCreator == m_oResCreatorList.end() || !itCreator->second) return oReses;
  auto& oList = m_oResListContainer[a_eKind];
  for (const std::string& oPath : eng::FindResources(a_oFolderPath, oExtensions, KindName(a_eKind))) {
    std::string oName = eng::ResourceStem(oPath);
    auto it = oList.find(oName);
    // The file is loaded by its path but cached by its bare name. Two files "A/Coin" and "B/Coin"
    // thus share the entry "Coin": the first one found is loaded and returned for both. GetRes
    // with the full path uses a separate entry.
    if (it == oList.end()) it = oList.emplace(oName, itCreator->second(oPath)).first;
    oReses.push_back(it->second);
  }
  return oReses;
}

// GetSprites returns copies, so renaming and moving them here leaves the atlas intact. A sprite
// "Coin" comes back as "Coin(Clone)" and is cached as "Coin", unless that name is already taken.
std::shared_ptr<const CSpriteAtlas> CResManager::LoadSpriteAtlas(const std::string& a_oPath, bool a_bIsLoadSprites) {
  auto oAtlas = GetRes<CSpriteAtlas>(a_oPath, true);
  if (oAtlas && a_bIsLoadSprites)
    for (STSprite& stSprite : oAtlas->GetSprites()) {
      std::string oName = WithoutCloneSuffix(stSprite.m_oName);
      stSprite.m_oName = oName;
      AddRes<STSprite>(oName, std::make_shared<const STSprite>(std::move(stSprite)));
    }
  return oAtlas;
}

void CResManager::ReportTypeMismatch(EResKind a_eKind, const std::string& a_oPath) const {
  eng::LogError(std::string("Resource manager: the cached ") + KindName(a_eKind) + " " + a_oPath +
                " is not of the asked type");
}

// --- records ---------------------------------------------------------------------

eng::Node* STObjTemplate::Instantiate(eng::World& a_oWorld, eng::Node* a_pParent, bool a_bIsActive) const {
  if (!m_oData) return nullptr;
  if (a_bIsActive) return eng::BuildNodeTree(a_oWorld, *m_oData, a_pParent, m_oPath);
  // The template data is shared, so the flag is changed in a copy. The root is then built inactive
  // from the start instead of being switched off afterwards.
  nlohmann::json oData = *m_oData;
  oData["active"] = false;
  return eng::BuildNodeTree(a_oWorld, oData, a_pParent, m_oPath);
}

CSpriteAtlas::CSpriteAtlas(std::string a_oName, std::vector<STSprite> a_oSprites)
    : m_oName(std::move(a_oName)), m_oSprites(std::move(a_oSprites)) {}

std::vector<STSprite> CSpriteAtlas::GetSprites() const {
  std::vector<STSprite> oCopies = m_oSprites;
  for (STSprite& stSprite : oCopies) stSprite.m_oName += CResManager::CLONE_SUFFIX;
  return oCopies;
}

// Searches by the plain name, without the clone suffix. Each call makes a new copy, so compare
// sprites by content and not by pointer.
std::shared_ptr<const STSprite> CSpriteAtlas::GetSprite(const std::string& a_oName) const {
  for (const STSprite& stSprite : m_oSprites)
    if (stSprite.m_oName == a_oName) return std::make_shared<const STSprite>(stSprite);
  return nullptr;
}
