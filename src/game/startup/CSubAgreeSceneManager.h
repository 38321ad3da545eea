#pragma once
// The game's consent step: the portrait consent popup "AgreePopup" under the
// scene's popup root.
#include "framework/shell/dialog/CAgreePopup.h"
#include "framework/shell/startup/CAgreeSceneManager.h"

class CSubAgreeSceneManager : public CAgreeSceneManager {
 protected:
  void ShowNormAgreePopup(const std::string& a_oServices, const std::string& a_oPrivacy) override;
  void ShowEUAgreePopup(const std::string& a_oServicesURL, const std::string& a_oPrivacyURL) override;

 private:
  void ShowAgreePopup(const std::string& a_oServices, const std::string& a_oPrivacy, EAgreePopupType a_eType);
};
