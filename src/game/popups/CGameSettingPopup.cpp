#include "game/popups/CGameSettingPopup.h"

#include "game/main/SubMainSceneManager.h"
#include "game/play/Game_Play.h"

void CGameSettingPopup::Awake() {
  CSettingPopup::Awake();
  btn_home = Find<eng::Button>("btn_home");
  btn_retry = Find<eng::Button>("btn_retry");
  Wire(btn_home, &CGameSettingPopup::Home);
  Wire(btn_retry, &CGameSettingPopup::Retry);
}

void CGameSettingPopup::OnTouchCloseBtn() {
  Close();
  // Back to the state the popup interrupted, not to PLAY: a shot being resolved
  // stays out of PLAY until its end check has decided.
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Resume();
}

void CGameSettingPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  if (a_eEvent == ENavStackEvent::REMOVE && !IsIgnoreNavStackEvent && !IsClose()) {
    CUIComponent::OnReceiveNavStackEvent(a_eEvent);
    OnTouchCloseBtn();
    return;
  }
  CSettingPopup::OnReceiveNavStackEvent(a_eEvent);
}

void CGameSettingPopup::Retry() {
  Close();
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Retry_Game();
}

void CGameSettingPopup::Home() {
  Close();
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Back_Main();
}
