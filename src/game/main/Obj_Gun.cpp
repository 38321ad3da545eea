/*
 * Shows one gun as a button with its icon, rank and selection mark. Init stores the gun, finds the
 * child nodes, fills them from DataManager and calls Check for the mark; a tap goes to
 * SubMainSceneManager::Change_Player.
 */
#include "game/main/Obj_Gun.h"

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void Obj_Gun::Find_Children() {
  eng::Node* pNode = GetNode();
  auto Find = [pNode](const char* a_pName) { return pNode->FindInSubtree(a_pName); };
  if (eng::Node* p = Find("img_game_gun")) img_game_gun = eng::Handle<eng::Image>(p->GetComponent<eng::Image>());
  if (eng::Node* p = Find("txt_game_gun_rank"))
    txt_game_gun_rank = eng::Handle<eng::Text>(p->GetComponent<eng::Text>());
  if (eng::Node* p = Find("img_game_gun_select"))
    img_game_gun_select = eng::Handle<eng::Image>(p->GetComponent<eng::Image>());
}

void Obj_Gun::Init(EGun a_eGun, int a_nNum, bool a_bIsChange) {
  eGun = a_eGun;
  _num = a_nNum;
  Find_Children();
  const Csv_Row* pRow = DataManager::Find_Gun_Row(a_eGun, a_nNum);
  const Csv_Cell* pTier = pRow != nullptr ? pRow->Find("tier") : nullptr;
  // A missing row, a missing column or a tier that is not an integer leaves the rank label as it
  // was.
  if (pTier != nullptr && pTier->Is_Integer()) {
    if (eng::Text* pRank = txt_game_gun_rank.Get()) {
      pRank->SetText(DataManager::Get_Rank_Txt(pTier->Integer()));
      pRank->SetColor(DataManager::Get_Rank_Color(pTier->Integer()));
    }
  }
  if (eng::Image* pIcon = img_game_gun.Get())
    pIcon->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit_Key(a_eGun, a_nNum));
  Check();
  if (eng::Button* pButton = GetNode()->GetComponent<eng::Button>()) {
    // Clearing first keeps a single listener when Init runs again. The new one captures plain
    // values, so it does not depend on this object.
    pButton->onClick.RemoveAllListeners();
    pButton->onClick.AddListener([a_eGun, a_nNum, a_bIsChange] {
      if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Change_Player(a_eGun, a_nNum, a_bIsChange);
    });
  }
}

void Obj_Gun::Check() {
  const Game_Data& stData = DataManager::Game_Data;
  // Each gun kind has its own selected number, and it is read afresh on every call, so running
  // Check again after a change updates the mark.
  int nSelected = eGun == EGun::SNIPER ? stData.my_sniper : stData.my_shotgun;
  if (eng::Image* pMark = img_game_gun_select.Get()) pMark->GetNode()->SetActive(_num == nSelected);
}
