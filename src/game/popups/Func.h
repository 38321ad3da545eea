#pragma once
// The game's static helper functions that open framework dialogs: the alert on
// the persistent popup layer, and the quit and update questions built from the
// string table. Main thread only.
#include "framework/shell/dialog/CAlertPopup.h"

class Func {
 public:
  static inline const std::string ALERT_POPUP_NAME = "AlertPopup";
  static inline const std::string ALERT_POPUP_OBJ_PATH = KCDefine::U_OBJ_P_G_ALERT_POPUP;

  // Opens the alert named "AlertPopup" under ScreenPopupUIRoot at the origin and
  // shows it; does nothing (the callback is never called) while one is open or
  // when there is no popup layer yet. Returns the new alert or null.
  static CAlertPopup* ShowAlertPopup(const CAlertPopup::DataMap& a_oDataList, CAlertPopup::AlertCallback a_oCallback);
  // Title "ALERT_P_TITLE", message "QUIT_P_MSG" / "UPDATE_P_MSG", buttons
  // "ALERT_P_OK_BTN_TEXT" and "ALERT_P_CANCEL_BTN_TEXT", from the string table.
  static CAlertPopup* ShowQuitPopup(CAlertPopup::AlertCallback a_oCallback);
  static CAlertPopup* ShowUpdatePopup(CAlertPopup::AlertCallback a_oCallback);
};
