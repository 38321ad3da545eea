#pragma once
// CGameFailPopup: the loss of a stage. Its creation takes a life (starting the
// refill clock when the stock was full) before the player chooses; the retry
// button shows only while lives are left. The back key goes home.
//
// Created by SubMainSceneManager::Open_Popup_Game_Fail, which calls Init once
// before Show. Main thread only.
#include "framework/shell/popup/CPopup.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class CGameFailPopup : public CPopup {
 public:
  static constexpr int FULL_LIFE = 5;
  static constexpr int REFILL_MINUTES = 30;

  eng::Handle<eng::Button> btn_retry;
  eng::Handle<eng::Button> btn_main;
  eng::Handle<eng::Text> txt_score;

  void Init();
  void Retry();
  void Home();

  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;
};
