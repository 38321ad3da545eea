#pragma once
// The busy state: a reference count over the native activity indicator and an
// input-blocking dimmed layer. Nested shows need as many closes (or one close
// with the reset flag) before the indicator hides.
//
// Show raises the count (saturating at INT_MAX; the reset flag sets it to 1);
// then, with the native flag, sends "Indicator" "True" to the device, and with
// the blind flag shows the touch responder "IndicatorTouchResponder" under the
// persistent topmost layer (or the scene's topmost root before that layer
// exists) in U_DEF_COLOR_INDICATOR_BG, on the navigation stack, without
// animation; a shown layer stays as it is. While the layer is the top of the
// stack the back key closes nothing beneath it.
// Close lowers the count (never below 0; the reset flag sets it to 0); at 0 it
// sends "Indicator" "False" and closes the layer (harmless when already hidden).
//
// Every scene manager closes once when it starts (through the scene manager's
// CloseIndicator hook). Main thread only.
#include <memory>
#include <string>

#include "framework/shell/base/CSingleton.h"

class CDeviceMsgSender;

class CIndicatorManager : public CSingleton<CIndicatorManager> {
 public:
  static constexpr const char* TOUCH_RESPONDER_KEY = "IndicatorTouchResponder";
  static constexpr const char* CMD_INDICATOR = "Indicator";

  int RefCount() const { return m_nRefCount; }
  // Whether the dimmed layer is up.
  bool IsShowBlindUI() const;

  void Show(bool a_bIsShowNativeIndicator = true, bool a_bIsShowBlindUI = true, bool a_bIsResetCount = false);
  void Close(bool a_bIsResetCount = false);

  // The device bridge the "Indicator" messages go to; without one they are only
  // logged at debug level.
  void SetDeviceMsgSender(std::shared_ptr<CDeviceMsgSender> a_oSender) { m_oDeviceMsgSender = std::move(a_oSender); }

 private:
  void SendIndicatorMsg(bool a_bIsShow);

  int m_nRefCount = 0;
  std::shared_ptr<CDeviceMsgSender> m_oDeviceMsgSender;
};
