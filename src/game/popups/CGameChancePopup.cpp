/*
 * Lets a player without bullets either continue through an advertisement or settle for the present
 * score. Awake finds the widgets and binds the buttons, and Init lights the stars. From there
 * btn_add leads through Chance and the ad callback to Reward_Item, while btn_play and the back key
 * lead to End. Both exits check IsClose and then call Close, so whichever comes first decides and
 * the other does nothing.
 */
#include "game/popups/CGameChancePopup.h"

#include <array>

#include "framework/services/ads/CAdsManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/Popup_Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void CGameChancePopup::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  btn_add = eng::FindBelow<eng::Button>(pRoot, "btn_add");
  btn_play = eng::FindBelow<eng::Button>(pRoot, "btn_play");
  // The order found here matters: Init pairs the first image with the lowest threshold.
  if (eng::Node* pStars = eng::FindBelow(pRoot, "obj_star"))
    for (eng::Image* pImage : pStars->GetComponentsInChildren<eng::Image>(true)) stars.emplace_back(pImage);
  // The listeners hold a handle, not a raw pointer, so a click after the popup is gone finds null.
  eng::Handle<CGameChancePopup> oSelf(this);
  if (eng::Button* pButton = btn_play.Get()) pButton->onClick.AddListener([oSelf] {
      if (CGameChancePopup* pSelf = oSelf.Get()) pSelf->End();
    });
  if (eng::Button* pButton = btn_add.Get()) pButton->onClick.AddListener([oSelf] {
      if (CGameChancePopup* pSelf = oSelf.Get()) pSelf->Chance();
    });
}

void CGameChancePopup::Init() {
  for (const auto& oStar : stars) popup_find::Set_Shown(oStar, false);
  const float fPercent = SubMainSceneManager::instance != nullptr ? SubMainSceneManager::instance->score_percent() : 0.0f;
  // These limits match stage_rules::Stars_Of and must change together with it. A fraction of 0.85
  // passes two of them and gives two stars.
  constexpr std::array<float, 3> THRESHOLDS{0.5f, 0.8f, 1.0f};
  star = 0;
  for (std::size_t i = 0; i < THRESHOLDS.size(); ++i) {
    if (fPercent < THRESHOLDS[i]) continue;
    if (i < stars.size()) popup_find::Set_Shown(stars[i], true);
    star += 1;
  }
}

void CGameChancePopup::Chance() {
  if (IsClose()) return;
  eng::Handle<CGameChancePopup> oSelf(this);
  // The popup stays open while the ad runs; closing is left to Reward_Item, so a report that comes
  // after End is dropped.
  CAdsManager::Inst().ShowRewardAds(
      EAdsType::ADMOB,
      [oSelf](CAdsManager* a_oSender, const STAdsRewardItem& a_stItem, bool a_bIsSuccess) {
        if (CGameChancePopup* pSelf = oSelf.Get()) pSelf->Reward_Item(a_oSender, a_stItem, a_bIsSuccess);
      },
      nullptr);
}

void CGameChancePopup::Reward_Item(CAdsManager*, const STAdsRewardItem&, bool) {
  // Once: a second report (a second tap while no ad was loaded) would add three
  // more bullets.
  if (IsClose()) return;
  Close();
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) {
    pMain->Add_Bullet();
    // With this set, the next time the bullets run out the play is decided as a win or a loss,
    // with no second offer.
    pMain->is_conti = true;
  }
}

void CGameChancePopup::End() {
  if (IsClose()) return;
  Close();
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  if (pMain == nullptr) return;
  // The same half-goal limit as in Decide_Shot_End: exactly 0.5 still counts as a win.
  if (pMain->score_percent() < 0.5f) {
    pMain->Open_Popup_Game_Fail();
  } else {
    pMain->Open_Popup_Game_Result();
  }
}

void CGameChancePopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  // The back key gives up, so the play is never left waiting behind a closed popup.
  if (a_eEvent == ENavStackEvent::BACK_KEY_DOWN && !IsIgnoreNavStackEvent) {
    End();
    return;
  }
  CPopup::OnReceiveNavStackEvent(a_eEvent);
}
