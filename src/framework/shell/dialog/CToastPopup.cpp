#include "framework/shell/dialog/CToastPopup.h"

void CToastPopup::Init(const std::string& a_oMsg, float a_fDuration) {
  m_oMsg = a_oMsg;
  m_fDuration = a_fDuration;
}
void CToastPopup::OnShow() {}
void CToastPopup::Awake() { CPopup::Awake(); }
void CToastPopup::OnDestroy() { CPopup::OnDestroy(); }
