/*
 * Fills a gun card from its gun-table row and the saved progress, then handles taps on the card
 * and on its equip button. Init binds the row and ends in Set_Up, which draws the lock and
 * check-mark look, and in Select when the gun is the equipped one. Select hands the choice to the
 * book, whose select_sniper and select_shotgun hold one chosen card per kind. Change_Gun writes
 * the equipped number to DataManager::Game_Data and saves it. The book handle must be set before
 * Init, because Init may already call Select.
 */
#include "game/popups/CGunInfo.h"

#include "game/data/DataManager.h"
#include "game/popups/CGunBookPopup.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

template <typename T>
void Show_If(const eng::Handle<T>& a_oRef, bool a_bIsShow) {
  if (T* p = a_oRef.Get()) p->GetNode()->SetActive(a_bIsShow);
}
// Node handles pick this overload over the template, as a non-template match wins. In both, an
// empty handle is skipped, so a layout may lack an element.
void Show_If(const eng::Handle<eng::Node>& a_oRef, bool a_bIsShow) {
  if (eng::Node* p = a_oRef.Get()) p->SetActive(a_bIsShow);
}

constexpr eng::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// A locked card's well: dark slate rather than pure black, so the gray
// silhouette of the gun and the lock mark still read on it.
constexpr eng::Color LOCKED_BG{0.2f, 0.22f, 0.28f, 1.0f};
constexpr const char* FRAME_OPEN = "Sprites/UI/Kit/UI_Card_Frame";
constexpr const char* FRAME_LOCKED = "Sprites/UI/Kit/UI_Card_Frame_Locked";
constexpr eng::Color GRAY{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

int CGunInfo::Equipped(EGun a_eGun) {
  return a_eGun == EGun::SNIPER ? DataManager::Game_Data.my_sniper : DataManager::Game_Data.my_shotgun;
}

// The result points into gun_Datas itself, so a write through it changes the saved progress. Look
// it up again after a record is added, since growth can move the records.
Gun_Data* CGunInfo::Find_Gun_Data(EGun a_eGun, int a_nNum) {
  for (Gun_Data& oData : DataManager::Game_Data.gun_Datas)
    if (oData.eGun == a_eGun && oData.m_num == a_nNum) return &oData;
  return nullptr;
}

void CGunInfo::Find_Refs() {
  eng::Node* pCard = GetNode();
  img_bg = eng::FindBelow<eng::Image>(pCard, "img_bg");
  txt_rank = eng::FindBelow<eng::Text>(pCard, "txt_rank");
  img_selcet = eng::FindBelow<eng::Image>(pCard, "img_selcet");
  img_gun = eng::FindBelow<eng::Image>(pCard, "img_gun");
  eng::Node* pName = pCard->FindInSubtree("obj_name");
  obj_name = eng::Handle<eng::Node>(pName);
  txt_name = eng::FindBelow<eng::Text>(pCard, "txt_name");
  img_check = eng::FindBelow<eng::Image>(pCard, "img_check");
  btn_select = eng::FindBelow<eng::Button>(pCard, "btn_select");
  slider_puzzle = eng::FindBelow<eng::Slider>(pCard, "slider_puzzle");
  txt_puzzle = eng::FindBelow<eng::Text>(pCard, "txt_puzzle");
  img_use = eng::FindBelow<eng::Image>(pCard, "img_use");
  img_lock = eng::FindBelow<eng::Image>(pCard, "img_lock");
}

// Reads the live record, not the copy in gun_data, because a gun can be unlocked after Init. A gun
// with no record counts as locked.
bool CGunInfo::Locked() const {
  const Gun_Data* pData = Find_Gun_Data(eGun, m_num);
  return pData != nullptr ? pData->islock : true;
}

void CGunInfo::Init(const Csv_Row& row) {
  Find_Refs();
  // The card's buttons are bound once per card.
  if (!wired) {
    // Init may run again on the same card. Without this flag each run would add another listener,
    // and one tap would act several times. The listeners hold handles, so a tap that arrives after
    // the card is gone does nothing.
    wired = true;
    eng::Handle<CGunInfo> oSelf(this);
    if (auto* pCardBtn = GetNode()->GetComponent<eng::Button>())
      pCardBtn->onClick.AddListener([oSelf] {
        if (CGunInfo* pSelf = oSelf.Get()) pSelf->Select();
      });
    if (eng::Button* pSelect = btn_select.Get())
      pSelect->onClick.AddListener([oSelf] {
        if (CGunInfo* pSelf = oSelf.Get()) pSelf->Change_Gun();
      });
  }
  m_num = CGunBookPopup::Int_Cell(row, "num");
  // Any type other than the sniper value makes the card a shotgun. Kind and number must be set
  // before the lookups below, which use both.
  eGun = CGunBookPopup::Int_Cell(row, "type") == static_cast<int>(EGun::SNIPER) ? EGun::SNIPER : EGun::SHOTGUN;
  const Gun_Data* pData = Find_Gun_Data(eGun, m_num);
  has_gun_data = pData != nullptr;
  // A gun without a record gets a local one with 0 pieces and the lock on; nothing is added to the
  // progress record.
  gun_data = pData != nullptr ? *pData : Gun_Data{eGun, m_num, 0, true};

  const int nTier = CGunBookPopup::Int_Cell(row, "tier");
  if (eng::Text* pRank = txt_rank.Get()) {
    pRank->SetText(DataManager::Get_Rank_Txt(nTier));
    pRank->SetColor(DataManager::Get_Rank_Color(nTier));
  }
  if (eng::Text* pName = txt_name.Get()) pName->SetText(row.Has("name") ? row.Display("name") : "");

  const int nPieces = has_gun_data ? gun_data.piese : 0;
  const int nNeed = CGunBookPopup::Int_Cell(row, "piece");
  if (eng::Text* pPuzzle = txt_puzzle.Get()) pPuzzle->SetText(std::to_string(nPieces) + "/" + std::to_string(nNeed));
  // The maximum goes in before the value, so the value is set against this row's range. With 3
  // pieces of 10 the bar holds 3 of 10 and the text reads "3/10". Select later compares these two
  // slider numbers.
  if (eng::Slider* pSlider = slider_puzzle.Get()) {
    pSlider->SetMaxValue(static_cast<float>(nNeed));
    pSlider->SetValueWithoutNotify(static_cast<float>(nPieces));
  }

  Set_Up();
  Select_Reset();
  Show_If(btn_select, false);
  if (eng::Image* pGun = img_gun.Get()) pGun->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit(eGun, m_num));
  // Must stay last: Select_Reset above hides the selection frame that Select turns on for the
  // equipped gun.
  if (Equipped(eGun) == m_num) Select();
}

// Refreshes islock first, as the look below depends on it. It leaves the selection frame and the
// equip button alone, so it can run again whenever the lock or the equipped gun changes.
void CGunInfo::Set_Up() {
  islock = Locked();
  if (eng::Image* pBg = img_bg.Get()) pBg->SetColor(islock ? LOCKED_BG : WHITE);
  if (auto* pFrame = GetNode()->GetComponent<eng::Image>()) pFrame->SetSprite(islock ? FRAME_LOCKED : FRAME_OPEN);
  Show_If(img_lock, islock);
  if (eng::Image* pGun = img_gun.Get()) pGun->SetColor(islock ? GRAY : WHITE);
  Show_If(img_use, !islock);
  Show_If(img_check, Equipped(eGun) == m_num);
  Show_If(slider_puzzle, islock);
  Show_If(obj_name, !islock);
}

void CGunInfo::Select() {
  islock = Locked();
  if (islock) {
    const eng::Slider* pSlider = slider_puzzle.Get();
    // Only a locked card with a full bar opens the gun popup. Set_Up then rereads the lock, and
    // the button test below uses that fresh value.
    if (pSlider != nullptr && pSlider->GetValue() >= pSlider->GetMaxValue()) {
      if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Open_Popup_Gun(eGun, m_num);
      Set_Up();
    }
  }
  CGunBookPopup* pBook = book.Get();
  if (pBook != nullptr) {
    eng::Handle<CGunInfo>& oSelected = eGun == EGun::SNIPER ? pBook->select_sniper : pBook->select_shotgun;
    // The old card is cleared before this one is marked. When the same card is tapped twice, old
    // and new are one card, and the lines below turn its frame and button on again.
    if (CGunInfo* pOld = oSelected.Get()) pOld->Select_Reset();
    Show_If(btn_select, Equipped(eGun) != m_num && !islock);
    oSelected = eng::Handle<CGunInfo>(this);
    pBook->Set_Info(eGun, m_num);
  } else {
    Show_If(btn_select, Equipped(eGun) != m_num && !islock);
  }
  Show_If(img_selcet, true);
}

void CGunInfo::Change_Gun() {
  CGunInfo* pPrevious = nullptr;
  if (CGunBookPopup* pBook = book.Get()) {
    // The previous card has to be found before the equipped number is overwritten, since Equipped
    // returns the new number afterwards. Going from gun 2 to gun 5, this finds card 2, whose check
    // mark the later Set_Up removes.
    for (const auto& oCard : eGun == EGun::SNIPER ? pBook->sniper_infos : pBook->shotgun_infos) {
      if (CGunInfo* pCard = oCard.Get(); pCard != nullptr && pCard->m_num == Equipped(eGun)) {
        pPrevious = pCard;
        break;
      }
    }
  }
  (eGun == EGun::SNIPER ? DataManager::Game_Data.my_sniper : DataManager::Game_Data.my_shotgun) = m_num;
  DataManager::Save_Game_Data();
  Show_If(btn_select, false);
  if (pPrevious != nullptr) pPrevious->Set_Up();
  Set_Up();
}

void CGunInfo::Select_Reset() {
  Show_If(img_selcet, false);
  Show_If(btn_select, false);
}
