#include "framework/shell/dialog/CAlertPopup.h"

void CAlertPopup::Init(const DataMap&, AlertCallback a_oCallback) { m_oCallback = std::move(a_oCallback); }
void CAlertPopup::OnTouchOKBtn() {}
void CAlertPopup::OnTouchCancelBtn() {}
void CAlertPopup::SetupContents() {}
void CAlertPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) { CPopup::OnReceiveNavStackEvent(a_eEvent); }
void CAlertPopup::Answer(bool) {}
