#pragma once
// A self-closing message: once its show animation has finished it waits its
// duration in real time and closes. The back key does not dismiss it. Toasts are
// queued and shown one at a time by CToastPopupManager.
//
// Template "Prefabs/Global/UI/Popup/G_ToastPopup": "Contents" (sized to the
// canvas) holds the text "MsgText". Main thread only.
#include <string>

#include "framework/shell/popup/CPopup.h"

namespace eng {
class Text;
}

class CToastPopup : public CPopup {
 public:
  virtual void Init(const std::string& a_oMsg, float a_fDuration);

  EAniType AniType() const override { return EAniType::SCALE; }
  float Duration() const { return m_fDuration; }
  const std::string& Msg() const { return m_oMsg; }

  // Shows a toast that leaves the game's time scale as it is, joining the
  // navigation stack for as long as it shows.
  void Show(Callback a_oShowCallback, Callback a_oCloseCallback) override;
  // Leaves the stack alone: the popups opened above it stay.
  void Close() override;
  void OnShow() override;
  void SetupContents() override;
  // A toast is passive: the back key and TOP go on to the component beneath it.
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

  // No dim background and no touch blocking.
  bool IsEnableBGAni() const override { return false; }
  glm::vec4 BGColor() const override { return KCDefine::U_COLOR_TRANSPARENT; }

 protected:
  void Awake() override;
  void OnDestroy() override;

  float m_fDuration = 0.0f;
  eng::Handle<eng::Text> m_oMsgText;

 private:
  std::string m_oMsg;
  float m_fMaxMsgWidth = 0.0f;
  eng::Tween m_oCloseDelay;
};
