#pragma once
// Shows toasts strictly one after another in the order requested. Show creates
// the toast at once (hidden, under the persistent topmost layer) and queues it;
// every frame, when no toast is on screen, the oldest queued toast is activated
// and shown, and its close frees the screen for the next.
//
// A queued toast is not on the navigation stack: it joins the stack only while
// it shows, and leaving it never closes the popups opened above it. Main thread
// only.
#include <deque>
#include <string>

#include <glm/glm.hpp>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSingleton.h"
#include "framework/shell/dialog/CToastPopup.h"

class CToastPopupManager : public CSingleton<CToastPopupManager> {
 public:
  static inline const std::string OBJ_PATH = KCDefine::U_OBJ_P_G_TOAST_POPUP;
  static inline const std::string OBJ_NAME = "ToastPopup";

  void Show(const std::string& a_oMsg, float a_fDuration);
  void Show(const std::string& a_oMsg, const glm::vec3& a_stPos, float a_fDuration);

  bool IsEnableShow() const { return m_bIsEnableShow; }
  std::size_t NumQueuedToasts() const { return m_oToastPopupList.size(); }

 protected:
  virtual CToastPopup* CreateToastPopup(const std::string& a_oMsg, float a_fDuration);
  virtual CToastPopup* CreateToastPopup(const std::string& a_oMsg, const glm::vec3& a_stPos, float a_fDuration);

  void Update() override;

  bool m_bIsEnableShow = true;
  std::deque<eng::Handle<CToastPopup>> m_oToastPopupList;
  eng::Handle<CToastPopup> m_oShowingToast;
};
