/*
 * Shows the slot prize stored for one stage and lets the player start that stage or close the
 * popup. Awake finds the widgets and connects the close button; Init looks up the prize and
 * connects the play button, whose listener needs the stage number. Init adds a listener on each
 * call, so call it once per popup.
 */
#include "game/popups/CRuleReward.h"

#include <string>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/Popup_Find.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CRuleReward::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  btn_close = eng::FindBelow<eng::Button>(pRoot, "btn_close");
  btn_play = eng::FindBelow<eng::Button>(pRoot, "btn_play");
  img_slot_item = eng::FindBelow<eng::Image>(pRoot, "img_slot_item");
  txt_slot_txt = eng::FindBelow<eng::Text>(pRoot, "txt_slot_txt");
  eng::Handle<CRuleReward> oSelf(this);
  if (eng::Button* pButton = btn_close.Get()) pButton->onClick.AddListener([oSelf] {
      if (CRuleReward* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsClose()) pSelf->Close();
    });
}

void CRuleReward::Init(int _stage) {
  const Rule_Buf* pBuf = nullptr;
  for (const Rule_Buf& oBuf : DataManager::Game_Data._Bufs)
    if (oBuf.m_stage == _stage) {
      pBuf = &oBuf;
      break;
    }
  // Without a stored prize the widgets keep the layout's content, and the play button below still
  // starts the stage.
  if (pBuf == nullptr) {
    eng::LogError("CRuleReward: stage " + std::to_string(_stage) + " has no stored slot prize");
  } else {
    const Gift_Info& g = pBuf->info;
    if (g.type == Gift_Type::COIN) {
      if (eng::Text* pText = txt_slot_txt ? txt_slot_txt->GetNode()->GetComponentInChildren<eng::Text>(true) : nullptr)
        pText->SetText("x" + std::to_string(g.val));
      popup_find::Set_Shown(txt_slot_txt, true);
    } else if (g.type == Gift_Type::SHOTGUN || g.type == Gift_Type::SNIPER) {
      if (eng::Image* pImage =
              img_slot_item ? img_slot_item->GetNode()->GetComponentInChildren<eng::Image>(true) : nullptr)
        pImage->SetSprite(popup_find::Gun_Sprite(To_EGun(g.type), g.gun_num));
      popup_find::Set_Shown(txt_slot_txt, false);
    }
  }

  if (eng::Button* pButton = btn_play.Get()) {
    eng::Handle<CRuleReward> oSelf(this);
    pButton->onClick.AddListener([oSelf, _stage] {
      CRuleReward* pSelf = oSelf.Get();
      // A click while the popup is already closing is dropped, so the stage is not started twice.
      if (pSelf == nullptr || pSelf->IsClose()) return;
      if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Start_Game(_stage);
      // Start_Game may have closed or destroyed this popup, so the handle is read again instead of
      // using pSelf.
      if (CRuleReward* pStill = oSelf.Get(); pStill != nullptr && !pStill->IsClose()) pStill->Close();
    });
  }
}
