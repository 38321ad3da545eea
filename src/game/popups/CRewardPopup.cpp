/*
 * Shows received items on a row of cards and unlocks guns whose pieces are now complete.
 * CRewardPopup::Init hands item i to card i, hides the spare cards, centres the rest and starts
 * Co_Cards, which runs the box, the growing cards and finally each card's Play_Anim. When a card's
 * bar tween completes, Unlock checks the record again, saves the unlocked gun and opens the gun
 * popup. The cards take the piece counts from DataManager::Game_Data during Init, so pieces
 * credited later do not show.
 */
#include "game/popups/CRewardPopup.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/core/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// For components, which are switched through their node; the overload below takes node handles
// directly. Both skip an empty handle.
template <typename T>
void Set_Shown(const eng::Handle<T>& a_oRef, bool a_bIsShow) {
  if (T* p = a_oRef.Get()) p->GetNode()->SetActive(a_bIsShow);
}
void Set_Shown(const eng::Handle<eng::Node>& a_oRef, bool a_bIsShow) {
  if (eng::Node* p = a_oRef.Get()) p->SetActive(a_bIsShow);
}

// The pointer leads into the gun_Datas vector and may dangle once a gun is added, so use it at
// once and look the gun up again later.
Gun_Data* Find_Gun(EGun a_eGun, int a_nNum) {
  auto& oGuns = DataManager::Game_Data.gun_Datas;
  auto it = std::find_if(oGuns.begin(), oGuns.end(),
                         [&](const Gun_Data& g) { return g.eGun == a_eGun && g.m_num == a_nNum; });
  return it != oGuns.end() ? &*it : nullptr;
}

}  // namespace

// ---- Obj_Reward_Card ----

void Obj_Reward_Card::Awake() {
  CComponent::Awake();
  Find_Refs();
}

// Both Awake and Init call this, so a card can be filled before its Awake has run; m_bFound makes
// the second call return at once.
void Obj_Reward_Card::Find_Refs() {
  if (m_bFound) return;
  m_bFound = true;
  eng::Node* pNode = GetNode();
  obj_gun = eng::FindBelow<eng::Node>(pNode, "obj_gun");
  img_gun = eng::FindBelow<eng::Image>(pNode, "img_gun");
  txt_rank = eng::FindBelow<eng::Text>(pNode, "txt_rank");
  slider_val = eng::FindBelow<eng::Slider>(pNode, "slider_val");
  txt_gun_val = eng::FindBelow<eng::Text>(pNode, "txt_gun_val");
  btn_main = eng::FindBelow<eng::Button>(pNode, "btn_main");
  img_card = eng::FindBelow<eng::Image>(pNode, "img_card");
  obj_item = eng::FindBelow<eng::Node>(pNode, "obj_item");
  img_item = eng::FindBelow<eng::Image>(pNode, "img_item");
  txt_item_val = eng::FindBelow<eng::Text>(pNode, "txt_item_val");
  obj_ads = eng::FindBelow<eng::Node>(pNode, "obj_ads");
  if (eng::Slider* pBar = slider_val.Get()) pBar->SetValue(0.0f);
}

std::string Obj_Reward_Card::Piece_Txt(float a_fHeld, int a_nNeeded) {
  char oBuffer[32];
  auto oResult = std::to_chars(oBuffer, oBuffer + sizeof oBuffer, a_fHeld);
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  return std::string(oBuffer, oResult.ptr) + "/" + std::to_string(a_nNeeded);
}

void Obj_Reward_Card::Init(Gift_Info _item) {
  Find_Refs();
  item = _item;
  // Reset first, so that a coin card has no bar target and nothing to unlock, whatever the card
  // held before.
  m_bIsGun = false;
  myFloat = 0.0f;
  end = 0.0f;
  clear = 0;
  switch (item.type) {
    case Gift_Type::SNIPER:
    case Gift_Type::SHOTGUN: {
      Set_Shown(obj_gun, true);
      Set_Shown(obj_item, false);
      Set_Shown(obj_ads, false);
      _egun = To_EGun(item.type);
      const Gun_Data* pGun = Find_Gun(_egun, item.gun_num);
      if (pGun == nullptr) {
        eng::LogError("Reward cards: the record holds no gun " + std::to_string(static_cast<int>(_egun)) + "/" +
                      std::to_string(item.gun_num) + "; the card shows no pieces");
      } else {
        gun_data = *pGun;
        end = static_cast<float>(pGun->piese);
      }
      int nTier = 0;
      try {
        if (const Csv_Row* pRow = DataManager::Find_Gun_Row(_egun, item.gun_num)) {
          clear = pRow->Integer("piece");
          nTier = pRow->Integer("tier");
        } else {
          eng::LogError("Reward cards: the gun table has no gun " + std::to_string(static_cast<int>(_egun)) + "/" +
                        std::to_string(item.gun_num));
        }
      } catch (const Csv_Error& e) {
        eng::LogError(std::string("Reward cards: ") + e.what());
      }
      // Without a gun in the record or a piece count the card cannot unlock anything.
      m_bIsGun = pGun != nullptr && clear > 0;
      // A gun missing from the record counts as locked, so its card still shows the bar, the frame
      // and a held count of 0.
      bool bLocked = pGun == nullptr || pGun->islock;
      Set_Shown(slider_val, bLocked);
      Set_Shown(img_card, bLocked);
      Set_Shown(txt_gun_val, bLocked);
      if (eng::Slider* pBar = slider_val.Get()) {
        pBar->SetMinValue(0.0f);
        // At least 1, so the bar keeps a real range when no piece count was read.
        pBar->SetMaxValue(static_cast<float>(std::max(clear, 1)));
        pBar->SetValue(0.0f);
      }
      if (eng::Image* pIcon = img_gun.Get())
        pIcon->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit_Key(_egun, item.gun_num));
      if (eng::Text* pRank = txt_rank.Get()) {
        pRank->SetText(DataManager::Get_Rank_Txt(nTier));
        pRank->SetColor(DataManager::Get_Rank_Color(nTier));
      }
      // The text shows the final count at once, such as 25/20 when more pieces are held than
      // needed; only the bar runs up to it.
      if (eng::Text* pVal = txt_gun_val.Get()) pVal->SetText(Piece_Txt(end, clear));
      break;
    }
    case Gift_Type::COIN:
      Set_Shown(obj_gun, false);
      Set_Shown(obj_item, true);
      Set_Shown(obj_ads, false);
      if (eng::Text* pVal = txt_item_val.Get()) pVal->SetText(std::to_string(item.val));
      break;
    default: break;
  }
}

void Obj_Reward_Card::Play_Anim() {
  // Stops a bar that is still running, so that two tweens do not write the same myFloat.
  m_oBar.Kill();
  eng::Handle<Obj_Reward_Card> oSelf(this);
  m_oBar = eng::TweenFloat(
               [oSelf] {
                 Obj_Reward_Card* pSelf = oSelf.Get();
                 return pSelf != nullptr ? pSelf->myFloat : 0.0f;
               },
               [oSelf](const float& a_fValue) {
                 Obj_Reward_Card* pSelf = oSelf.Get();
                 if (pSelf == nullptr) return;
                 pSelf->myFloat = a_fValue;
                 if (eng::Slider* pBar = pSelf->slider_val.Get()) pBar->SetValue(a_fValue);
               },
               end, BAR_SECONDS)
               .SetTarget(eng::Handle<eng::Object>(this))
               .OnComplete([oSelf] {
                 if (Obj_Reward_Card* pSelf = oSelf.Get()) pSelf->Unlock();
               });
}

void Obj_Reward_Card::Unlock() {
  // With 20 pieces needed, 19 end here and 20 go on. The count is the one taken at Init, and the
  // unlock does not use the pieces up.
  if (!m_bIsGun || end == 0.0f || end < static_cast<float>(clear)) return;
  Gun_Data* pGun = Find_Gun(_egun, item.gun_num);
  // A gun unlocked before (by an earlier card or the gun book) is not presented again.
  if (pGun == nullptr || !pGun->islock) return;
  // Clearing the flag in the record itself makes a second card for the same gun stop at the check
  // above.
  pGun->islock = false;
  gun_data = *pGun;
  DataManager::Save_Game_Data();
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Open_Popup_Gun(_egun, item.gun_num);
}

// ---- CRewardPopup ----

std::string CRewardPopup::Box_Key(int a_nBox, bool a_bIsOpen) {
  char oBuffer[48];
  std::snprintf(oBuffer, sizeof oBuffer, "UI_Icon_Box_%02d_Big_%s", a_nBox + 1, a_bIsOpen ? "On" : "Off");
  return oBuffer;
}

void CRewardPopup::Awake() {
  CPopup::Awake();
  eng::Node* pContents = ContentsRoot();
  if (pContents == nullptr) return;
  obj_cards = eng::FindBelow<eng::Node>(pContents, "obj_cards");
  btn_main = eng::FindBelow<eng::Button>(pContents, "btn_main");
  img_box_close = eng::FindBelow<eng::Image>(pContents, "img_box_close");
  img_box_open = eng::FindBelow<eng::Image>(pContents, "img_box_open");
  if (eng::Node* pCards = obj_cards.Get()) {
    // Inactive cards are included. Their order here is the slot order: item i goes to card i, and
    // the first two give the spacing.
    for (Obj_Reward_Card* pCard : pCards->GetComponentsInChildren<Obj_Reward_Card>(true))
      obj_Reward_Cards.emplace_back(pCard);
    pCards->SetLocalScale(glm::vec3(0.0f));
  }
  if (eng::Button* pMain = btn_main.Get()) {
    eng::Handle<CRewardPopup> oSelf(this);
    pMain->onClick.AddListener([oSelf] {
      if (CRewardPopup* pSelf = oSelf.Get()) pSelf->Close();
    });
    pMain->GetNode()->SetActive(false);
  }
}

void CRewardPopup::Init(const std::vector<Gift_Info>& _item, int a_nBox) {
  m_box = a_nBox;
  SubMainSceneManager::Play_FX("map");
  bool bBox = m_box != -1;
  if (bBox) {
    if (eng::Image* pClose = img_box_close.Get()) pClose->SetSprite("Sprites/UI/Boxes/" + Box_Key(m_box, false));
    if (eng::Image* pOpen = img_box_open.Get()) pOpen->SetSprite("Sprites/UI/Boxes/" + Box_Key(m_box, true));
  }
  Set_Shown(img_box_close, bBox);
  Set_Shown(img_box_open, false);
  for (std::size_t i = 0; i < obj_Reward_Cards.size(); ++i) {
    Obj_Reward_Card* pCard = obj_Reward_Cards[i].Get();
    if (pCard == nullptr) continue;
    if (i < _item.size()) {
      pCard->Init(_item[i]);
      pCard->GetNode()->SetActive(true);
    } else {
      pCard->GetNode()->SetActive(false);
    }
  }
  Center_Cards(std::min(_item.size(), obj_Reward_Cards.size()));
  StartRoutine(Co_Cards());
}

void CRewardPopup::Center_Cards(std::size_t a_nShown) {
  // The layout spaces the cards evenly; fewer cards than slots sit around the middle.
  if (a_nShown == 0 || obj_Reward_Cards.size() < 2 || !obj_Reward_Cards[0] || !obj_Reward_Cards[1]) return;
  eng::RectTransform* pFirst = eng::RectTransform::Of(obj_Reward_Cards[0]->GetNode());
  eng::RectTransform* pSecond = eng::RectTransform::Of(obj_Reward_Cards[1]->GetNode());
  if (pFirst == nullptr || pSecond == nullptr) return;
  // The layout is measured once, before any card has moved; a later measurement would take shifted
  // positions for the layout. A step of 0 marks it as not yet measured.
  if (m_fCardStep == 0.0f) {
    m_fCardStep = pSecond->GetAnchoredPosition().x - pFirst->GetAnchoredPosition().x;
    float fSum = 0.0f;
    for (const auto& oCard : obj_Reward_Cards)
      if (oCard) fSum += eng::RectTransform::Of(oCard->GetNode())->GetAnchoredPosition().x;
    m_fCardMiddle = fSum / static_cast<float>(obj_Reward_Cards.size());
  }
  for (std::size_t i = 0; i < a_nShown; ++i) {
    if (!obj_Reward_Cards[i]) continue;
    eng::RectTransform* pRect = eng::RectTransform::Of(obj_Reward_Cards[i]->GetNode());
    glm::vec2 stPos = pRect->GetAnchoredPosition();
    // With slots at -200, 0 and 200 the step is 200 and the middle 0: two cards get the factors
    // -0.5 and 0.5 and land at -100 and 100. The early return on zero cards keeps a_nShown - 1
    // from wrapping around.
    stPos.x = m_fCardMiddle + (static_cast<float>(i) - static_cast<float>(a_nShown - 1) * 0.5f) * m_fCardStep;
    pRect->SetAnchoredPosition(stPos);
  }
}

eng::Routine CRewardPopup::Co_Cards() {
  // The layout's animation: the box opens, then the cards grow to full size.
  if (m_box != -1) {
    co_await eng::WaitSeconds(BOX_OPEN_AT);
    Set_Shown(img_box_close, false);
    Set_Shown(img_box_open, true);
    // 0.5 s and 0.3 s add up to the same 0.8 s as the branch without a box, so the steps below
    // share one clock.
    co_await eng::WaitSeconds(CARDS_GROW_AT - BOX_OPEN_AT);
  } else {
    co_await eng::WaitSeconds(CARDS_GROW_AT);
  }
  if (eng::Node* pCards = obj_cards.Get())
    eng::TweenLocalScale(pCards, 1.0f, CARDS_GROW_SECONDS).SetEase(eng::Ease::OutBack);
  // The growing tween is not awaited: it runs from 0.8 to 1.3 s inside this 1.0 s wait, so the
  // cards have their full size before the bars start at 1.8 s.
  co_await eng::WaitSeconds(CARD_WAIT - CARDS_GROW_AT);
  // Hidden cards are started too; without an Init they have nothing to unlock.
  for (const auto& oCard : obj_Reward_Cards)
    if (Obj_Reward_Card* pCard = oCard.Get()) pCard->Play_Anim();
  m_bIsDone = true;
  if (eng::Button* pMain = btn_main.Get()) pMain->GetNode()->SetActive(true);
}

void CRewardPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  if (a_eEvent == ENavStackEvent::BACK_KEY_DOWN && !m_bIsDone) return;
  CPopup::OnReceiveNavStackEvent(a_eEvent);
}
