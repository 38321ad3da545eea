/*
 * Binds one gift box to a row of the star-gift table and pays out its reward. Init loads the row,
 * fills the texts and icons and points the button at Get_Gift, which either claims the gift or
 * falls back to the preview. The claimed gift numbers and the guns live in DataManager::Game_Data,
 * while the visible preview is tracked in the static `open` shared by the boxes. Init has to run
 * first, since the other methods rely on the handles and row values it sets.
 */
#include "game/main/CGiftInfo.h"

#include <algorithm>
#include <cstdio>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

bool Is_Claimed(int a_nNum) {
  const auto& oClaims = DataManager::Game_Data.main_gift;
  return std::find(oClaims.begin(), oClaims.end(), a_nNum) != oClaims.end();
}

}  // namespace

// The file names count from 1: box 0, opened, gives "UI_Icon_Box_01_On_Small".
std::string CGiftInfo::Box_Key(int box, bool opened) {
  char oBuffer[48];
  std::snprintf(oBuffer, sizeof oBuffer, "UI_Icon_Box_%02d_%s_Small", box + 1, opened ? "On" : "Off");
  return oBuffer;
}

void CGiftInfo::Find_Refs() {
  eng::Node* pNode = GetNode();
  img_gift_close = eng::FindBelow<eng::Image>(pNode, "img_gift_close");
  txt_gift_close = eng::FindBelow<eng::Text>(pNode, "txt_gift_close");
  obj_reward = eng::Handle<eng::Node>(pNode->FindInSubtree("obj_reward"));
  img_item = eng::FindBelow<eng::Image>(pNode, "img_item");
  txt_reward = eng::FindBelow<eng::Text>(pNode, "txt_reward");
  obj_gift_new = eng::Handle<eng::Node>(pNode->FindInSubtree("img_gift_close_new"));
}

void CGiftInfo::Init(int _num, int) {
  Find_Refs();
  m_box = _num;
  // The table and the claim list go by `m_num`, the icon by `m_box`; with a base of 3, box 1 is
  // gift 4.
  m_num = _num + SubMainSceneManager::Gift_Base();
  const Csv_Row* pRow = nullptr;
  try {
    pRow = DataManager::Find_Num_Row(DataManager::star_gift_data, m_num);
    if (pRow != nullptr) {
      clear = pRow->Integer("clear");
      reward_type = static_cast<Gift_Type>(pRow->Integer("type"));
      reward_val = pRow->Integer("val");
      gun_num = pRow->Integer("gun_num");
    }
  } catch (const Csv_Error& e) {
    eng::LogError(std::string("Star gifts: ") + e.what());
    // A row that fails halfway has already overwritten some fields, so it is treated as missing
    // and they are all reset below.
    pRow = nullptr;
  }
  has_row = pRow != nullptr;
  if (pRow == nullptr) {
    // No such gift: the box reads as claimed and cannot be claimed.
    clear = 0;
    reward_type = Gift_Type::NONE;
    reward_val = 0;
    gun_num = 0;
  }
  _egun = To_EGun(reward_type);
  if (auto* pText = txt_gift_close.Get()) pText->SetText(std::to_string(clear));
  if (auto* pReward = obj_reward.Get()) pReward->SetActive(false);
  if (auto* pItem = img_item.Get()) pItem->SetSprite(DataManager::Get_Gun_Sprit(_egun, gun_num));
  if (auto* pText = txt_reward.Get()) pText->SetText(std::to_string(reward_val));
  Check_New();
  if (auto* pButton = GetNode()->GetComponent<eng::Button>()) {
    // Init can run again on the same box; without this, one tap would call Get_Gift once per Init.
    pButton->onClick.RemoveAllListeners();
    eng::Handle<CGiftInfo> oSelf(this);
    pButton->onClick.AddListener([oSelf] {
      if (CGiftInfo* pSelf = oSelf.Get()) pSelf->Get_Gift();
    });
  }
}

bool CGiftInfo::Is_New() const { return obj_gift_new && obj_gift_new->IsActiveSelf(); }

void CGiftInfo::Check_New() {
  // The marker goes off first, so it comes back only for an unclaimed gift whose threshold is
  // reached; having exactly `clear` stars is enough.
  if (auto* pNew = obj_gift_new.Get()) pNew->SetActive(false);
  bool bOpened = false;
  // A box without a gift row (past the end of the table) shows as opened.
  if (!has_row) {
    bOpened = true;
  } else if (SubMainSceneManager::Star_Total() >= clear) {
    if (Is_Claimed(m_num)) bOpened = true;
    else if (auto* pNew = obj_gift_new.Get()) pNew->SetActive(true);
  }
  if (auto* pImage = GetNode()->GetComponent<eng::Image>()) pImage->SetSprite(Box_Key(m_box, bOpened));
}

// Hides whichever bubble is showing, then compares: another box's bubble takes over `open`, while
// a second tap on the same box just leaves it closed.
void CGiftInfo::Reward_Popup(bool isopen) {
  if (eng::Node* pOpen = open.Get()) pOpen->SetActive(false);
  if (open.Get() != obj_reward.Get()) {
    if (eng::Node* pReward = obj_reward.Get()) pReward->SetActive(isopen);
    open = obj_reward;
  } else {
    open = eng::Handle<eng::Node>();
  }
}

void CGiftInfo::Get_Gift() {
  if (!has_row || Is_Claimed(m_num) || SubMainSceneManager::Star_Total() < clear) {
    Reward_Popup(true);
    return;
  }
  Game_Data& oData = DataManager::Game_Data;
  // A gun already in the list, matched on kind and number, gains the pieces; otherwise a new entry
  // starts with them.
  auto oGun = std::find_if(oData.gun_Datas.begin(), oData.gun_Datas.end(),
                           [&](const Gun_Data& g) { return g.eGun == _egun && g.m_num == gun_num; });
  if (oGun != oData.gun_Datas.end()) oGun->piese += reward_val;
  else oData.gun_Datas.push_back(Gun_Data{_egun, gun_num, reward_val, true});
  // The claim is recorded before the save, so the reward and the mark that stops a second claim
  // are written together.
  oData.main_gift.push_back(m_num);
  DataManager::Save_Game_Data();
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  if (pManager != nullptr) pManager->Open_Popup_Main_Reward({Gift_Info{reward_type, gun_num, reward_val}}, m_box);
  // Runs after the claim is in the list, so the box now turns to its opened icon.
  Check_New();
  if (pManager != nullptr) {
    pManager->Set_Gift_Txt();
    pManager->Set_Gift_Slider();
    pManager->Check_New();
  }
}
