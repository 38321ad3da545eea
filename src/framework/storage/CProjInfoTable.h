#pragma once
// Project facts: names, links, and one build version and store id per target.
// The set-up step picks the Google Play entry as ProjInfo (this build's store).
#include <string>

#include "framework/shell/base/CScriptableObj.h"

struct STBuildVersion {
  int m_nNumber = 0;        // build number
  std::string m_oVersion;  // dotted version
};

struct STProjInfo {
  STBuildVersion m_stBuildVersion;
  std::string m_oAppID;  // the store's application id
  std::string m_oStoreURL;
  std::string m_oSupportsMail;
};

class CProjInfoTable : public CScriptableObj<CProjInfoTable> {
 public:
  static constexpr const char* DEF_FILE_PATH = "Scriptables/Global/G_ProjInfoTable";

  const STProjInfo& ProjInfo() const { return m_stProjInfo; }

  std::string m_oCompanyName;
  std::string m_oServicesURL;
  std::string m_oPrivacyURL;
  std::string m_oProjName;
  std::string m_oProductName;
  std::string m_oShortProductName;
  STProjInfo m_stMacProjInfo;
  STProjInfo m_stWndsProjInfo;
  STProjInfo m_stiOSProjInfo;
  STProjInfo m_stGoogleProjInfo;
  STProjInfo m_stOneStoreProjInfo;
  STProjInfo m_stGalaxyStoreProjInfo;

 protected:
  void LoadFields(CAssetFieldReader& a_oReader) override;
  void Awake() override { m_stProjInfo = m_stGoogleProjInfo; }

 private:
  friend class CScriptableObj<CProjInfoTable>;
  CProjInfoTable() = default;

  STProjInfo m_stProjInfo;
};
