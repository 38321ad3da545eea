/*
 * Draws three different cells of a prize wheel in advance, plays one spin per cell and pays all
 * three out together. Awake collects the per-cell nodes and fills the wheel; Init spends the keys,
 * draws the cells and starts Co_Spin. Co_Spin sets up a spin and leaves it to Update, which slows
 * the wheel until it, or Skip, calls Result. Result starts Co_Spin again or, with no spins left,
 * credits the prizes and opens the cards. The state e_stat decides who may act, and key counts the
 * spins left.
 */
#include "game/popups/CPopupRoulette.h"

#include <string>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Collects matches depth first, a parent before its children, so the n-th hit belongs to cell n
// only while the nodes stand in cell order in the hierarchy.
void Named(eng::Node* a_oNode, std::string_view a_oName, std::vector<eng::Handle<eng::Node>>& a_oOut) {
  if (a_oNode->GetName() == a_oName) a_oOut.emplace_back(a_oNode);
  for (const auto& oChild : a_oNode->Children()) Named(oChild.get(), a_oName, a_oOut);
}

eng::Node* At(const std::vector<eng::Handle<eng::Node>>& a_oList, int a_nIndex) {
  return a_nIndex >= 0 && a_nIndex < static_cast<int>(a_oList.size()) ? a_oList[a_nIndex].Get() : nullptr;
}

void Set_Shown(eng::Node* a_oNode, bool a_bIsShow) {
  if (a_oNode != nullptr) a_oNode->SetActive(a_bIsShow);
}

bool Is_Gun(int a_nKind) {
  return a_nKind == static_cast<int>(Gift_Type::SNIPER) || a_nKind == static_cast<int>(Gift_Type::SHOTGUN);
}

}  // namespace

void CPopupRoulette::Awake() {
  CPopup::Awake();
  e_stat = E_Roulette::Wait;
  eng::Node* pContents = ContentsRoot();
  if (pContents != nullptr) {
    Named(pContents, "img_gun", obj_gun);
    Named(pContents, "img_coin", obj_coin);
    Named(pContents, "txt_roulette", obj_val);
    Named(pContents, "img_line", obj_line);
  }
  eng::Node* pRoot = GetNode();
  roulette = eng::Handle<eng::Node>(pRoot->FindInSubtree("roulette"));
  btn_close = eng::FindBelow<eng::Button>(pRoot, "btn_close");
  btn_skip = eng::FindBelow<eng::Button>(pRoot, "btn_skip");
  txt_key = eng::FindBelow<eng::Text>(pRoot, "txt_key");

  Fill_Cells();
  num.clear();
  for (int i = 0; i < CELLS; ++i) num.push_back(i);

  // The listeners hold a handle, not this, so a click that arrives after the popup is destroyed
  // does nothing.
  eng::Handle<CPopupRoulette> oSelf(this);
  if (eng::Button* pClose = btn_close.Get()) pClose->onClick.AddListener([oSelf] {
      if (CPopupRoulette* pSelf = oSelf.Get()) pSelf->Close();
    });
  if (eng::Button* pSkip = btn_skip.Get()) pSkip->onClick.AddListener([oSelf] {
      if (CPopupRoulette* pSelf = oSelf.Get()) pSelf->Skip();
    });
  key = SPINS;
  rotSpeed = IDLE_SPEED;
  if (eng::Button* pClose = btn_close.Get()) pClose->GetNode()->SetActive(false);
  if (eng::Button* pSkip = btn_skip.Get()) pSkip->GetNode()->SetActive(false);
  Set_Key();
}

void CPopupRoulette::Fill_Cells() {
  items.fill(0);
  guns.fill(0);
  vals.fill(0);
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  // Stages 1 to 10 give band 0 and stage 15 gives (15 - 1) / 10 = 1; without a main scene, stage 1
  // is assumed.
  int nBand = Band(pManager != nullptr ? pManager->my_stage : 1);
  try {
    std::vector<Gift_Info> oCells = DataManager::Get_Spin_Cells(DataManager::clear_roul_data, nBand, CELLS);
    // A shorter result leaves the remaining cells at the zeros filled in above, as a Csv_Error
    // from the call does for the whole wheel.
    for (int r = 0; r < CELLS && r < static_cast<int>(oCells.size()); ++r) {
      items[r] = static_cast<int>(oCells[r].type);
      guns[r] = oCells[r].gun_num;
      vals[r] = oCells[r].val;
    }
  } catch (const Csv_Error& e) {
    eng::LogError(std::string("Roulette: ") + e.what() + "; the wheel stays empty");
  }
  for (int j = 0; j < CELLS; ++j) {
    Set_Shown(At(obj_coin, j), items[j] == static_cast<int>(Gift_Type::COIN));
    eng::Node* pGun = At(obj_gun, j);
    Set_Shown(pGun, Is_Gun(items[j]));
    if (pGun != nullptr && Is_Gun(items[j]))
      if (auto* pImage = pGun->GetComponent<eng::Image>())
        pImage->SetSprite("Sprites/UI/Guns/" +
                          DataManager::Get_Gun_Sprit_Key(To_EGun(static_cast<Gift_Type>(items[j])), guns[j]));
    if (eng::Node* pVal = At(obj_val, j))
      if (auto* pText = pVal->GetComponent<eng::Text>()) pText->SetText("x" + std::to_string(vals[j]));
  }
}

void CPopupRoulette::Set_Key() {
  if (eng::Text* pText = txt_key.Get()) pText->SetText("x" + std::to_string(key));
}

void CPopupRoulette::Init() {
  // Must come before the payout: Result adds key prizes to this counter, so clearing it later
  // would wipe them out.
  DataManager::Game_Data.key = 0;
  DataManager::Save_Game_Data();
  eng::Random& oRandom = eng::Random::Instance();
  for (int n = 0; n < SPINS && !num.empty(); ++n) {
    int i = oRandom.Range(0, static_cast<int>(num.size()));
    Selet_Num = num[i];
    // Taking the cell out keeps the draws different: once index 2 is taken from 0 to 7, index 2
    // stands for cell 3.
    num.erase(num.begin() + i);
    select.push_back(Selet_Num);
  }
  StartRoutine(Co_Spin());
}

void CPopupRoulette::Set_Wheel(float a_fDegrees) {
  if (eng::Node* pWheel = roulette.Get()) pWheel->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, a_fDegrees));
}

eng::Routine CPopupRoulette::Co_Spin() {
  co_await eng::WaitSeconds(SPIN_WAIT);
  SubMainSceneManager::Play_FX("spin");
  // Lowering the count first makes it the index too: 3 becomes 2 and picks select[2], so the cells
  // are spun in reverse drawing order.
  key -= 1;
  Set_Key();
  Selet_Num = select[key];
  Set_Shown(At(obj_line, Selet_Num), false);
  // The slowing turns add up to about 989 degrees; with the 90 of the offset that is 1079, one
  // short of three full turns, so the wheel stops on the cell drawn beforehand. Changing the
  // offset, SPIN_SPEED, SLOWING or STOP_SPEED alone breaks this match.
  Set_Wheel(Cell_Middle(Selet_Num) + SPIN_START_OFFSET);
  rotSpeed = SPIN_SPEED;
  e_stat = E_Roulette::Start;
  if (eng::Button* pSkip = btn_skip.Get()) pSkip->GetNode()->SetActive(true);
}

// Wait turns at a constant rate and Start slows down; in End and Skip the wheel stands still,
// which also covers the pause before the next spin.
void CPopupRoulette::Update() {
  CPopup::Update();
  eng::Node* pWheel = roulette.Get();
  switch (e_stat) {
    case E_Roulette::Start:
      rotSpeed = rotSpeed * SLOWING;
      if (rotSpeed <= STOP_SPEED) {
        rotSpeed = 0.0f;
        e_stat = E_Roulette::End;
        Result();
        return;
      }
      if (pWheel != nullptr) pWheel->Rotate(glm::vec3(0.0f, 0.0f, rotSpeed));
      break;
    case E_Roulette::Wait:
      if (pWheel != nullptr) pWheel->Rotate(glm::vec3(0.0f, 0.0f, rotSpeed));
      break;
    default: break;
  }
}

void CPopupRoulette::Skip() {
  // Outside a running spin a click is dropped, so Result runs once per spin.
  if (e_stat != E_Roulette::Start) return;
  if (eng::Button* pSkip = btn_skip.Get()) pSkip->GetNode()->SetActive(false);
  rotSpeed = 0.0f;
  e_stat = E_Roulette::Skip;
  Set_Wheel(Cell_Middle(Selet_Num));
  Result();
}

void CPopupRoulette::Result() {
  SubMainSceneManager::Play_FX("gift");
  if (eng::Button* pSkip = btn_skip.Get()) pSkip->GetNode()->SetActive(false);
  const eng::Color oGrey(0.5f, 0.5f, 0.5f, 1.0f);
  for (const auto* pList : {&obj_coin, &obj_gun, &obj_val})
    if (eng::Node* pNode = At(*pList, Selet_Num))
      if (auto* pGraphic = pNode->GetComponent<eng::Graphic>()) pGraphic->SetColor(oGrey);
  Set_Shown(At(obj_line, Selet_Num), true);
  if (key > 0) {
    StartRoutine(Co_Spin());
    return;
  }
  Game_Data& oData = DataManager::Game_Data;
  std::vector<Gift_Info> oPrizes;
  // All three cells are paid in one pass, so nothing is credited while spins remain. Two cells
  // with the same gun add to one entry.
  for (int nCell : select) {
    Gift_Info oItem{static_cast<Gift_Type>(items[nCell]), guns[nCell], vals[nCell]};
    switch (oItem.type) {
      case Gift_Type::SNIPER:
      case Gift_Type::SHOTGUN: {
        EGun eGun = To_EGun(oItem.type);
        bool bFound = false;
        for (Gun_Data& oGun : oData.gun_Datas) {
          if (oGun.eGun == eGun && oGun.m_num == oItem.gun_num) {
            oGun.piese += oItem.val;
            bFound = true;
            break;
          }
        }
        if (!bFound) oData.gun_Datas.push_back(Gun_Data{eGun, oItem.gun_num, oItem.val, true});
        oPrizes.push_back(oItem);
        break;
      }
      case Gift_Type::COIN:
        oData.coin += oItem.val;
        oPrizes.push_back(oItem);
        break;
      case Gift_Type::KEY:
        // A key prize is kept: the next road key counts towards the next roulette.
        oData.key += oItem.val;
        oPrizes.push_back(oItem);
        break;
      default: break;
    }
  }
  DataManager::Save_Game_Data();
  m_bIsDone = true;
  // The cards read the piece counts from the record, so the crediting above has to be finished
  // before they open.
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) {
    pManager->Set_Main_Coin_Txt();  // the counter shows the coins just won
    pManager->Open_Popup_Game_Reward(oPrizes);
  }
  if (eng::Button* pClose = btn_close.Get()) pClose->GetNode()->SetActive(true);
}

void CPopupRoulette::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  if (a_eEvent == ENavStackEvent::BACK_KEY_DOWN && !m_bIsDone) return;
  CPopup::OnReceiveNavStackEvent(a_eEvent);
}
