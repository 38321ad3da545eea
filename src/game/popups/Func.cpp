#include "game/popups/Func.h"

CAlertPopup* Func::ShowAlertPopup(const CAlertPopup::DataMap&, CAlertPopup::AlertCallback) { return nullptr; }
CAlertPopup* Func::ShowQuitPopup(CAlertPopup::AlertCallback) { return nullptr; }
CAlertPopup* Func::ShowUpdatePopup(CAlertPopup::AlertCallback) { return nullptr; }
