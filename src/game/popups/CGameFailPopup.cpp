/*
 * Charges a life for a lost stage and offers a retry or the way home. The charge happens in Awake,
 * so merely creating the popup changes the game data, while Init just writes the score. The order
 * inside Awake matters: the refill clock is set while the stock is still full, then the life is
 * taken, and the buttons are laid out from what remains. Retry and Home close the popup before
 * handing control to the main scene.
 */
#include "game/popups/CGameFailPopup.h"

#include <chrono>
#include <string>

#include "framework/storage/CDateTime.h"
#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/Popup_Find.h"
#include "platform/core/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/Text.h"

void CGameFailPopup::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  btn_retry = eng::FindBelow<eng::Button>(pRoot, "btn_retry");
  btn_main = eng::FindBelow<eng::Button>(pRoot, "btn_main");
  txt_score = eng::FindBelow<eng::Text>(pRoot, "txt_score");
  eng::Handle<CGameFailPopup> oSelf(this);
  if (eng::Button* pButton = btn_main.Get()) pButton->onClick.AddListener([oSelf] {
      if (CGameFailPopup* pSelf = oSelf.Get()) pSelf->Home();
    });
  if (eng::Button* pButton = btn_retry.Get()) pButton->onClick.AddListener([oSelf] {
      if (CGameFailPopup* pSelf = oSelf.Get()) pSelf->Retry();
    });

  SubMainSceneManager::Play_FX("fail");
  Game_Data& stData = DataManager::Game_Data;
  // Must come before Minus_Life, which would end the full state this tests. Losing at 5 lives at
  // 12:00 stores 12:30; at 4 lives the time stored earlier stands, so another loss does not
  // postpone the refill.
  if (stData.life == FULL_LIFE) {
    stData.life_date_time = CDateTime::ToDateTimeString(eng::Now() + std::chrono::minutes(REFILL_MINUTES));
    DataManager::Save_Game_Data();
  }
  // A stock already empty (a play started some other way) is not driven below 0.
  if (stData.life > 0) {
    if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Minus_Life();
  }
  // Read after the charge: losing the last life hides the retry button.
  popup_find::Set_Shown(btn_retry, stData.life > 0);
  // Alone, the home button moves to the middle of the row it shared with retry.
  if (stData.life <= 0) {
    eng::Button* pHome = btn_main.Get();
    eng::RectTransform* pRect = pHome != nullptr ? eng::FindRectTransform(pHome->GetNode()) : nullptr;
    // Just x is reset; y keeps the button at its row's height.
    if (pRect != nullptr) pRect->SetAnchoredPosition({0.0f, pRect->GetAnchoredPosition().y});
  }
}

void CGameFailPopup::Init() {
  const int nScore = SubMainSceneManager::instance != nullptr ? SubMainSceneManager::instance->m_score : 0;
  if (eng::Text* pText = txt_score.Get()) pText->SetText("SCORE " + std::to_string(nScore));
}

void CGameFailPopup::Retry() {
  // A second tap, or a tap on the other button while the popup closes, must not start another
  // scene change.
  if (IsClose()) return;
  Close();
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Retry_Game();
}

void CGameFailPopup::Home() {
  if (IsClose()) return;
  Close();
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Back_Main();
}

void CGameFailPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  // The back key leaves the way the home button does, so the play is not left open.
  if (a_eEvent == ENavStackEvent::BACK_KEY_DOWN && !IsIgnoreNavStackEvent) {
    Home();
    return;
  }
  CPopup::OnReceiveNavStackEvent(a_eEvent);
}
