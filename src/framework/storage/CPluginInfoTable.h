/*
 * Keeps the loaded ids of both platforms in public fields and a private active copy behind two
 * const accessors. LoadFields fills the former and Awake then copies the Android part, so the
 * accessors return empty strings until both have run in that order. A later change to a public
 * field does not reach the active copy.
 */
#pragma once
// Ad network and analytics identifiers per platform. The set-up step picks the
// Android entries as AdmobPluginInfo and FlurryAPIKey.
#include <string>

#include "framework/shell/base/CScriptableObj.h"

// The usable values run from 0 to MAX_VALUE - 1, and NONE lies outside that range.
enum class EAdsType : int { NONE = -1, ADMOB = 0, MAX_VALUE = 1 };
enum class EBannerAdsPos : int { NONE = -1, TOP = 0, BOTTOM = 1, MAX_VALUE = 2 };

struct STAdmobPluginInfo {
  std::string m_oAppID;
  std::string m_oBannerAdsID;
  std::string m_oRewardAdsID;
  std::string m_oFullscreenAdsID;
  std::string m_oResumeAdsID;
};

class CPluginInfoTable : public CScriptableObj<CPluginInfoTable> {
 public:
  static constexpr const char* DEF_FILE_PATH = "Scriptables/Global/G_PluginInfoTable";

  const STAdmobPluginInfo& AdmobPluginInfo() const { return m_stAdmobPluginInfo; }
  const std::string& FlurryAPIKey() const { return m_oFlurryAPIKey; }

  EAdsType m_eDefAdsType = EAdsType::NONE;
  EBannerAdsPos m_eBannerAdsPos = EBannerAdsPos::NONE;
  STAdmobPluginInfo m_stiOSAdmobPluginInfo;
  STAdmobPluginInfo m_stAndroidAdmobPluginInfo;
  std::string m_oiOSFlurryAPIKey;
  std::string m_oAndroidFlurryAPIKey;

 protected:
  void LoadFields(CAssetFieldReader& a_oReader) override;
  void Awake() override {
    m_stAdmobPluginInfo = m_stAndroidAdmobPluginInfo;
    m_oFlurryAPIKey = m_oAndroidFlurryAPIKey;
  }

 private:
  friend class CScriptableObj<CPluginInfoTable>;
  CPluginInfoTable() = default;

  STAdmobPluginInfo m_stAdmobPluginInfo;
  std::string m_oFlurryAPIKey;
};
