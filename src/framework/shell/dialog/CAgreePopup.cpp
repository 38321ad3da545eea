#include "framework/shell/dialog/CAgreePopup.h"

namespace {
CAgreePopup::URLOpener& Opener() {
  static CAgreePopup::URLOpener oOpener;
  return oOpener;
}
}  // namespace

void CAgreePopup::SetURLOpener(URLOpener a_oOpener) { Opener() = std::move(a_oOpener); }
void CAgreePopup::Awake() { CPopup::Awake(); }
void CAgreePopup::Init(const std::string& a_oServicesURL, const std::string& a_oPrivacyURL, EAgreePopupType a_eType) {
  m_oServicesURL = a_oServicesURL;
  m_oPrivacyURL = a_oPrivacyURL;
  m_eType = a_eType;
}
void CAgreePopup::OnTouchServicesAgreeBtn() {}
void CAgreePopup::OnTouchPrivacyAgreeBtn() {}
void CAgreePopup::OnTouchServicesURLBtn() {}
void CAgreePopup::OnTouchPrivacyURLBtn() {}
void CAgreePopup::OnTouchOKBtn() {}
void CAgreePopup::UpdateAgreeState() {}
void CAgreePopup::OpenURL(const std::string&) const {}
