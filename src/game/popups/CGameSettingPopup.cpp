/*
 * Wires the home and retry buttons; each handler closes the popup first and then tells the main
 * scene what follows, or does nothing more when there is no scene manager.
 */
#include "game/popups/CGameSettingPopup.h"

#include "game/main/SubMainSceneManager.h"

void CGameSettingPopup::Awake() {
  CSettingPopup::Awake();
  btn_home = Find<eng::Button>("btn_home");
  btn_retry = Find<eng::Button>("btn_retry");
  Wire(btn_home, &CGameSettingPopup::Home);
  Wire(btn_retry, &CGameSettingPopup::Retry);
}

void CGameSettingPopup::OnTouchCloseBtn() {
  Close();
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Set_Game_Stat(EGameStat::PLAY);
}

void CGameSettingPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  // A REMOVE that is neither ignored nor late calls the CUIComponent handler directly, so
  // CSettingPopup's own handling is bypassed and the close resumes play.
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
