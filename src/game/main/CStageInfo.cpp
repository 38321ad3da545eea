/*
 * Draws the stage cells of the map from DataManager's stage list and clear records.
 * Obj_Stage::Init picks a page's background and numbers its cells through CStageInfo::Init, which
 * sets the label and gun icon and then calls Set_Star and Set_Bg. Set_Info repeats only those last
 * two, for when the clear records have changed. A tap passes the cell's stage number to
 * SubMainSceneManager::Tap_Stage.
 */
#include "game/main/CStageInfo.h"

#include <cstdio>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

const eng::Color LOCKED_TINT{0.55f, 0.58f, 0.64f, 1.0f};

std::vector<eng::Handle<eng::Image>> Images_Below(eng::Node* a_oRoot, std::string_view a_oName) {
  std::vector<eng::Handle<eng::Image>> oList;
  // An image on the named node itself is left out, so index i in the list is a star and not the
  // container's own picture.
  if (eng::Node* pNode = a_oRoot->FindInSubtree(a_oName))
    for (eng::Image* pImage : pNode->GetComponentsInChildren<eng::Image>(true))
      if (pImage->GetNode() != pNode) oList.emplace_back(pImage);
  return oList;
}

const Clear_Data* Find_Clear(int a_nStage) {
  for (const Clear_Data& oClear : DataManager::Game_Data.clear_Datas)
    if (oClear.m_stage == a_nStage) return &oClear;
  return nullptr;
}

}  // namespace

void CStageInfo::Awake() {
  CComponent::Awake();
  Find_Refs();
  // Set_Star only ever switches stars on, so they have to start hidden.
  for (auto& oStar : img_stars)
    if (oStar) oStar->GetNode()->SetActive(false);
  for (auto& oStar : img_stars_bg)
    if (oStar) oStar->GetNode()->SetActive(false);
  if (auto* pButton = GetNode()->GetComponent<eng::Button>()) {
    eng::Handle<CStageInfo> oSelf(this);
    // `m_stage` is read at the tap, so this one listener serves whichever stage Init bound last.
    pButton->onClick.AddListener([oSelf] {
      CStageInfo* pSelf = oSelf.Get();
      if (pSelf != nullptr && SubMainSceneManager::instance != nullptr)
        SubMainSceneManager::instance->Tap_Stage(pSelf->m_stage);
    });
  }
}

void CStageInfo::Find_Refs() {
  // Awake and Init both call this; whichever comes first does the search.
  if (m_bFound) return;
  m_bFound = true;
  eng::Node* pNode = GetNode();
  img_bg = eng::Handle<eng::Image>(pNode->GetComponent<eng::Image>());
  img_type = eng::FindBelow<eng::Image>(pNode, "img_type");
  img_pick = eng::FindBelow<eng::Image>(pNode, "img_pick");
  txt_stage_level = eng::FindBelow<eng::Text>(pNode, "txt_stage_level");
  img_stars = Images_Below(pNode, "obj_star");
  img_stars_bg = Images_Below(pNode, "obj_star_bg");
}

void CStageInfo::Init(int _stage) {
  Find_Refs();
  m_stage = _stage;
  if (auto* pText = txt_stage_level.Get()) pText->SetText(std::to_string(_stage));
  const Stage_Data* pStage = DataManager::Find_Stage(_stage);
  if (pStage == nullptr) {
    GetNode()->SetActive(false);
    return;
  }
  GetNode()->SetActive(true);
  if (auto* pType = img_type.Get()) pType->SetSprite(pStage->eGun == EGun::SNIPER ? SNIPER_ICON : SHOTGUN_ICON);
  Set_Star();
  Set_Bg();
}

void CStageInfo::Set_Info() {
  if (DataManager::Find_Stage(m_stage) == nullptr) return;
  Set_Star();
  Set_Bg();
}

void CStageInfo::Set_Star() {
  const Clear_Data* pClear = Find_Clear(m_stage);
  // A stage with no record or no stars shows not even the empty star backgrounds.
  if (pClear == nullptr || pClear->m_star <= 0) return;
  for (auto& oStar : img_stars_bg)
    if (oStar) oStar->GetNode()->SetActive(true);
  // Bounded by both counts: 2 stars with 3 images lights images 0 and 1, and a larger star count
  // cannot run past the list.
  for (int i = 0; i < pClear->m_star && i < static_cast<int>(img_stars.size()); ++i)
    if (img_stars[i]) img_stars[i]->GetNode()->SetActive(true);
}

void CStageInfo::Set_Bg() {
  // Progress is the number of clear records: with 4, stages 1 to 5 are open and stage 5 gets the
  // pick mark.
  int nClears = static_cast<int>(DataManager::Game_Data.clear_Datas.size());
  bool bOpen = Is_Open(m_stage, nClears);
  if (auto* pBg = img_bg.Get()) pBg->SetColor(bOpen ? eng::Color::White() : LOCKED_TINT);
  if (auto* pButton = GetNode()->GetComponent<eng::Button>()) pButton->SetInteractable(bOpen);
  if (auto* pPick = img_pick.Get()) pPick->GetNode()->SetActive(m_stage == nClears + 1);
}

std::string Obj_Stage::Bg_Key(int map) {
  char oBuffer[32];
  // Integer division groups the maps: 0 to 3 give "Bg_Level_00", 4 gives "Bg_Level_01".
  std::snprintf(oBuffer, sizeof oBuffer, "Bg_Level_%02d", map / 4);
  return oBuffer;
}

void Obj_Stage::Init(int num) {
  int m = num * SubMainSceneManager::PAGE_STAGES;
  const Stage_Data* pFirst = DataManager::Find_Stage(m + 1);
  if (auto* pBg = GetNode()->GetComponent<eng::Image>()) pBg->SetSprite(Bg_Key(pFirst != nullptr ? pFirst->map : 0));
  int k = 0;
  // `k` rises before use, so with 20 stages a page, page 1 starts at stage 21. A first stage
  // missing from the list only makes the background fall back to map 0.
  for (CStageInfo* pCell : GetNode()->GetComponentsInChildren<CStageInfo>(true)) pCell->Init(m + ++k);
}
