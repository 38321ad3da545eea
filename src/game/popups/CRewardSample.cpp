/*
 * Sets up the data a reward popup expects and then opens it through SubMainSceneManager. Start
 * connects the three buttons to their Open methods, and each of these returns without effect while
 * no main scene exists. Game_Data and my_stage are set before the popup opens, because the cards
 * and the roulette read them while they are being filled.
 */
#include "game/popups/CRewardSample.h"

#include <algorithm>
#include <functional>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

namespace {

void Add_Pieces(EGun a_eGun, int a_nNum, int a_nPieces) {
  auto& oGuns = DataManager::Game_Data.gun_Datas;
  auto it = std::find_if(oGuns.begin(), oGuns.end(), [&](const Gun_Data& g) { return g.eGun == a_eGun && g.m_num == a_nNum; });
  if (it != oGuns.end()) it->piese += a_nPieces;
  else oGuns.push_back(Gun_Data{a_eGun, a_nNum, a_nPieces, true});
}

}  // namespace

void CRewardSampleBoot::Awake() {
  if (!CSceneManager::IsAwake) {
    CSceneManager::IsAwake = true;
    CSceneManager::AwakeSceneName = "RewardSample";
  }
}

void CRewardSample::Start() {
  CComponent::Start();
  eng::Handle<CRewardSample> oSelf(this);
  auto Wire = [&](const char* a_pName, void (CRewardSample::*a_pAction)()) {
    eng::Node* pNode = GetNode()->FindInSubtree(a_pName);
    if (auto* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr)
      pButton->onClick.AddListener([oSelf, a_pAction] {
        if (CRewardSample* pSelf = oSelf.Get()) (pSelf->*a_pAction)();
      });
  };
  Wire("btn_sample_road", &CRewardSample::Open_Road);
  Wire("btn_sample_cards", &CRewardSample::Open_Cards);
  Wire("btn_sample_roulette", &CRewardSample::Open_Roulette);
}

void CRewardSample::Open_Road() {
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  if (pManager == nullptr) return;
  const auto& oSteps = DataManager::Game_Data.game_gift;
  // Finds the lowest stage whose predecessor is not in game_gift: with 0 and 1 recorded, the
  // search ends at stage 3.
  int nStage = 1;
  while (std::find(oSteps.begin(), oSteps.end(), nStage - 1) != oSteps.end()) ++nStage;
  pManager->my_stage = nStage;
  pManager->Open_Popup_Game_Map();
}

void CRewardSample::Open_Cards() {
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  if (pManager == nullptr) return;
  // Each click adds another five pieces to the record and saves them, since the card shows the
  // count held there.
  Add_Pieces(EGun::SHOTGUN, 1, 5);
  DataManager::Save_Game_Data();
  pManager->Open_Popup_Main_Reward({Gift_Info{Gift_Type::SHOTGUN, 1, 5}}, 1);
}

void CRewardSample::Open_Roulette() {
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  if (pManager == nullptr) return;
  DataManager::Game_Data.key = 3;
  // (15 - 1) / 10 gives band 1; the roulette reads the stage in its Awake, so it is set before
  // opening.
  pManager->my_stage = 15;
  pManager->Open_Popup_Roulette();
}
