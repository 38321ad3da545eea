#pragma once
// The resource manager: loads resources by path (relative to the assets folder,
// without extension) and caches them by kind and path, so a template, sound or
// table loaded once is reused. A load that fails is cached too, as none: the
// path is not tried again until it is removed (RemoveRes), so a missing
// resource logs its error once and costs nothing afterwards.
//
// Each kind has a loader (a creator); the defaults read from the assets folder:
// sprites and textures from images, audio clips, text assets, node templates,
// sprite atlases (CResTypes.h) and data assets as JSON. Shaders, fonts and
// materials have no default loader here (the renderer and the font library keep
// their own); a creator can be added for them.
//
// On creation the manager caches "DefSprite", the 1 x 1 white sprite. It is a
// persistent singleton (CSingleton): its node lives as long as its world.
// Resources are shared: what GetRes hands out stays valid after RemoveRes.
// Main thread only.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/shell/base/CSingleton.h"
#include "framework/shell/resource/CResTypes.h"

class CResManager : public CSingleton<CResManager> {
 public:
  static constexpr const char* DEF_SPRITE_NAME = "DefSprite";
  static constexpr const char* CLONE_SUFFIX = "(Clone)";

  CResManager();

  // A loader of one kind: the resource of a path (std::shared_ptr<const T>
  // inside), or an empty value when it cannot be loaded.
  using CResCreator = std::function<std::any(const std::string& a_oPath)>;

  template <typename T>
  std::shared_ptr<const T> GetRes(const std::string& a_oPath, bool a_bIsAutoCreate = true) {
    return GetKindRes<T>(CResKindOf<T>::KIND, a_oPath, a_bIsAutoCreate);
  }
  // Add-if-absent; with a_bIsReplace an existing entry is replaced.
  template <typename T>
  void AddRes(const std::string& a_oPath, std::shared_ptr<const T> a_oRes, bool a_bIsReplace = false) {
    AddAny(CResKindOf<T>::KIND, a_oPath, std::any(std::move(a_oRes)), a_bIsReplace);
  }
  // The resource is freed once nobody holds it. With a_bIsUnload a node template
  // is also dropped from the engine's template cache, so the next load reads
  // the file again (images and clips stay in the engine's caches).
  template <typename T>
  void RemoveRes(const std::string& a_oPath, bool a_bIsUnload = false) {
    RemoveAny(CResKindOf<T>::KIND, a_oPath, a_bIsUnload);
  }
  bool IsCached(EResKind a_eKind, const std::string& a_oPath) const;

  template <typename T>
  void AddResCreator(std::function<std::shared_ptr<const T>(const std::string&)> a_oCreator,
                     bool a_bIsReplace = false) {
    AddKindCreator(CResKindOf<T>::KIND, WrapCreator<T>(std::move(a_oCreator)), a_bIsReplace);
  }
  // A creator of data assets of type T (GetScriptableObj<T>).
  template <typename T>
  void AddScriptableObjCreator(std::function<std::shared_ptr<const T>(const std::string&)> a_oCreator,
                               bool a_bIsReplace = false) {
    AddKindCreator(EResKind::DATA_ASSET, WrapCreator<T>(std::move(a_oCreator)), a_bIsReplace);
  }
  void AddKindCreator(EResKind a_eKind, CResCreator a_oCreator, bool a_bIsReplace = false);
  void RemoveResCreator(EResKind a_eKind);

  // A data asset of type T (STDataAsset with the default creator); none when the
  // cached asset is of another type.
  template <typename T>
  std::shared_ptr<const T> GetScriptableObj(const std::string& a_oPath, bool a_bIsAutoCreate = true) {
    return GetKindRes<T>(EResKind::DATA_ASSET, a_oPath, a_bIsAutoCreate);
  }

  // Loads every resource of the kind below the folder and caches each under its
  // own name (add-if-absent; an already cached name keeps its resource).
  template <typename T>
  std::vector<std::shared_ptr<const T>> LoadReses(const std::string& a_oFolderPath) {
    std::vector<std::shared_ptr<const T>> oReses;
    for (std::any& oAny : LoadKindReses(CResKindOf<T>::KIND, a_oFolderPath))
      if (auto* pRes = std::any_cast<std::shared_ptr<const T>>(&oAny); pRes && *pRes) oReses.push_back(*pRes);
    return oReses;
  }

  // Caches the atlas (auto-create); with a_bIsLoadSprites also every sprite of it
  // under its name, "(Clone)" removed (add-if-absent).
  std::shared_ptr<const CSpriteAtlas> LoadSpriteAtlas(const std::string& a_oPath, bool a_bIsLoadSprites = true);

  // Drops every cached resource and restores the default creators and "DefSprite".
  void Reset();

 private:
  template <typename T>
  static CResCreator WrapCreator(std::function<std::shared_ptr<const T>(const std::string&)> a_oCreator) {
    return [oCreator = std::move(a_oCreator)](const std::string& a_oPath) -> std::any {
      std::shared_ptr<const T> oRes = oCreator(a_oPath);
      return std::any(std::move(oRes));
    };
  }

  template <typename T>
  std::shared_ptr<const T> GetKindRes(EResKind a_eKind, const std::string& a_oPath, bool a_bIsAutoCreate) {
    const std::any* pAny = FindOrLoad(a_eKind, a_oPath, a_bIsAutoCreate);
    if (pAny == nullptr || !pAny->has_value()) return nullptr;
    if (auto* pRes = std::any_cast<std::shared_ptr<const T>>(pAny)) return *pRes;
    ReportTypeMismatch(a_eKind, a_oPath);
    return nullptr;
  }

  const std::any* FindOrLoad(EResKind a_eKind, const std::string& a_oPath, bool a_bIsAutoCreate);
  void AddAny(EResKind a_eKind, const std::string& a_oPath, std::any a_oRes, bool a_bIsReplace);
  void RemoveAny(EResKind a_eKind, const std::string& a_oPath, bool a_bIsUnload);
  std::vector<std::any> LoadKindReses(EResKind a_eKind, const std::string& a_oFolderPath);
  void ReportTypeMismatch(EResKind a_eKind, const std::string& a_oPath) const;
  void SetupDefaults();

  // kind -> path -> resource (an empty value: a load that failed).
  std::map<EResKind, std::map<std::string, std::any>> m_oResListContainer;
  std::map<EResKind, CResCreator> m_oResCreatorList;
};
