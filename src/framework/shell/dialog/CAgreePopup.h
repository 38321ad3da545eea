#pragma once
// The consent popup of the agree scene. Two forms, picked by Init:
// - NORM: the services and privacy terms texts, each under its own node with an
//   "AgreeBtn" that toggles its agreement and a "CheckImg" tick shown exactly
//   while it is on. The popup closes at once when both are on.
// - EU: two link buttons ("ServicesURLText", "PrivacyURLText") that open the
//   services or privacy address through the URL opener, and an "OKBtn" that
//   closes the popup.
// The popup is modal: it shows and closes without animation and ignores the
// back key. Its close callback (given to Show) is the caller's answer.
//
// Template "Prefabs/AgreeScene/AS_PortraitAgreePopup": "Contents" holds
// "NormUI" (with "ServicesUI" and "PrivacyUI", each with "ContentsText",
// "AgreeBtn" and "CheckImg") and "EUUI" (with "ServicesURLText",
// "PrivacyURLText" and "OKBtn"). Main thread only.
#include <functional>
#include <string>

#include "framework/shell/popup/CPopup.h"

enum class EAgreePopupType { NONE = -1, NORM, EU, MAX_VALUE };

class CAgreePopup : public CPopup {
 public:
  // Opens an address in the system browser. Installed by the device bridge;
  // without one a link is only logged.
  using URLOpener = std::function<void(const std::string& a_oURL)>;

  static inline const std::string OBJ_PATH = KCDefine::AS_OBJ_P_PORTRAIT_AGREE_POPUP;

  static void SetURLOpener(URLOpener a_oOpener);

  // The services and privacy terms texts (NORM) or addresses (EU), and the form.
  virtual void Init(const std::string& a_oServicesURL, const std::string& a_oPrivacyURL, EAgreePopupType a_eType);

  EAniType AniType() const override { return EAniType::NONE; }

  EAgreePopupType Type() const { return m_eType; }
  bool IsAgreeServices() const { return m_bIsAgreeServices; }
  bool IsAgreePrivacy() const { return m_bIsAgreePrivacy; }
  const std::string& ServicesURL() const { return m_oServicesURL; }
  const std::string& PrivacyURL() const { return m_oPrivacyURL; }

  // Button handlers (wired to the template's buttons; public for tests and
  // automation).
  virtual void OnTouchServicesAgreeBtn();
  virtual void OnTouchPrivacyAgreeBtn();
  virtual void OnTouchServicesURLBtn();
  virtual void OnTouchPrivacyURLBtn();
  virtual void OnTouchOKBtn();

 protected:
  void Awake() override;

  bool m_bIsAgreeServices = false;
  bool m_bIsAgreePrivacy = false;
  std::string m_oServicesURL;
  std::string m_oPrivacyURL;
  eng::Handle<eng::Node> m_oServicesImg;
  eng::Handle<eng::Node> m_oPrivacyImg;
  eng::Handle<eng::Node> m_oNormUI;
  eng::Handle<eng::Node> m_oEUUI;
  eng::Handle<eng::Node> m_oServicesUI;
  eng::Handle<eng::Node> m_oPrivacyUI;
  EAgreePopupType m_eType = EAgreePopupType::NONE;

 private:
  void UpdateAgreeState();
  void OpenURL(const std::string& a_oURL) const;
};
