#pragma once
// "01.AgreeScene": the consent step. Passed straight through once IsAgree is
// stored or when the country needs no consent; "KR" gets the NORM form with the
// shipped Korean texts, the EU countries the EU form with the project's URLs.
// The game shows the popup and calls OnCloseAgreePopup when it closes.
#include <string>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Routine.h"

class CAgreeSceneManager : public CSceneManager {
 public:
  static inline const std::string AS_DATA_P_SERVICES = "Datas/AgreeScene/AS_Services_Korean";
  static inline const std::string AS_DATA_P_PRIVACY = "Datas/AgreeScene/AS_Privacy_Korean";

  std::string SceneName() const override { return KCDefine::B_SCENE_NAME_AGREE; }

  // The consent popup closed: store the consent and go on.
  void OnCloseAgreePopup();

 protected:
  void Awake() override;
  void Start() override;
  virtual void ShowNormAgreePopup(const std::string& a_oServices, const std::string& a_oPrivacy) = 0;
  virtual void ShowEUAgreePopup(const std::string& a_oServicesURL, const std::string& a_oPrivacyURL) = 0;

 private:
  eng::Routine OnStart();
  void LoadNextScene();
  bool m_bIsDone = false;
};
