/*
 * Shows a gun's name and picture and closes when the main button is pressed. Awake finds the
 * elements and hides the picture; Init then fills them and starts the scale tween. Init needs
 * Awake to have run, because it skips elements whose handles are empty.
 */
#include "game/popups/CGunPopup.h"

#include "game/data/DataManager.h"
#include "platform/core/Easing.h"
#include "platform/core/NodeRef.h"
#include "platform/core/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CGunPopup::Awake() {
  CPopup::Awake();
  txt_name = eng::FindBelow<eng::Text>(ContentsRoot(), "txt_name");
  btn_main = eng::FindBelow<eng::Button>(ContentsRoot(), "btn_main");
  img_item = eng::FindBelow<eng::Image>(ContentsRoot(), "img_item");
  // Hidden until Init has set a sprite, so the layout's own picture does not show first.
  if (eng::Image* pItem = img_item.Get()) pItem->GetNode()->SetActive(false);
}

void CGunPopup::Init(EGun eGun, int _num) {
  const Csv_Row* pRow = DataManager::Find_Gun_Row(eGun, _num);
  if (eng::Text* pName = txt_name.Get()) pName->SetText(pRow != nullptr && pRow->Has("name") ? pRow->Display("name") : "");
  if (eng::Image* pItem = img_item.Get()) {
    pItem->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit(eGun, _num));
    pItem->GetNode()->SetActive(true);
    // Real time: the popup may open while game time stands still.
    pop = eng::TweenLocalScale(pItem->GetNode(), 1.0f, POP_SECONDS).SetEase(eng::Ease::OutBounce).SetUpdate(true);
  }
  if (eng::Button* pMain = btn_main.Get()) {
    eng::Handle<CGunPopup> oSelf(this);
    // The handle covers a popup that is already gone, and the IsClose test ignores presses while
    // it is closing. Each Init call adds one listener.
    pMain->onClick.AddListener([oSelf] {
      if (CGunPopup* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsClose()) pSelf->Close();
    });
  }
}
