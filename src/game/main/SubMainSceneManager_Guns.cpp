// Gun slots of the game panel, the first-person player models and the display
// models of the main screen.
#include <algorithm>
#include <optional>
#include <string>

#include "game/data/DataManager.h"
#include "game/main/Obj_Gun.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Follow_Camera.h"
#include "game/play/Game_Play.h"
#include "game/play/Stage_Rules.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeTweens.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Decides which gun slots the game panel shows, which gun and model the player holds and which
// display model stands on the main screen. Set_Game_Gun_Slot fills the slots from the saved guns
// plus a lent one and fits the column to them. Change_Player takes over a gun's table values,
// bullet counts and player model, then has the slots check themselves. The player model and the
// display model both get their mesh through Use_Gun_Model. The slot methods work on the _Guns list
// that Find_Play_Refs fills, so with an empty list they show nothing.
constexpr float SLOT_SLIDE_SECONDS = 1.0f;
constexpr glm::vec3 SLOT_OUT{300.0f, 0.0f, 0.0f};
constexpr glm::vec3 SLOT_IN{50.0f, 0.0f, 0.0f};

// The field of view of a zoom (gun table zoom x 100), in whole degrees.
float Zoom_Fov(int a_nZoom) { return static_cast<float>(104 - (a_nZoom * 104) / 200); }

// The slot column's layout: the close button in the top margin, the shown slots
// one under another, the column cut to them (a single gun gets no empty column).
constexpr float SLOT_TOP_TO_FIRST = 190.0f;  // column top to the first slot's centre
constexpr float SLOT_STEP = 165.0f;
constexpr float SLOT_BELOW_LAST = 95.0f;     // last slot's centre to the column bottom

// Sizes the column (centred where it slides, so it shrinks towards its middle)
// and its slot holder to the shown slots and stacks them from the top.
void Fit_Slot_Column(eng::Node* a_pColumn, const std::vector<eng::Handle<Obj_Gun>>& a_oSlots) {
  if (a_pColumn == nullptr) return;
  // Hidden slots and empty handles are left out, so the shown ones close up without gaps.
  std::vector<eng::Node*> oShown;
  for (const auto& oSlot : a_oSlots)
    if (Obj_Gun* pSlot = oSlot.Get(); pSlot != nullptr && pSlot->GetNode()->IsActiveSelf())
      oShown.push_back(pSlot->GetNode());
  // Raising the count to at least 1 keeps the unsigned subtraction from wrapping when no slot is
  // shown; the column then has the height of a single slot, 190 + 95 = 285.
  const float fRows = static_cast<float>(std::max<std::size_t>(oShown.size(), 1) - 1);
  // Three shown slots give 190 + 2 x 165 + 95 = 615, which puts their centres at y = 117.5, -47.5
  // and -212.5.
  const float fHeight = SLOT_TOP_TO_FIRST + fRows * SLOT_STEP + SLOT_BELOW_LAST;
  // Column and holder get the same height, because the slot positions below are counted from half
  // of it.
  for (eng::Node* pNode : {a_pColumn, a_pColumn->FindInSubtree("scroll_game_gun")}) {
    if (pNode == nullptr) continue;
    auto* pRect = eng::RectTransform::Of(pNode);
    pRect->SetSizeDelta({pRect->GetSizeDelta().x, fHeight});
  }
  for (std::size_t i = 0; i < oShown.size(); ++i) {
    auto* pRect = eng::RectTransform::Of(oShown[i]);
    pRect->SetAnchoredPosition(
        {pRect->GetAnchoredPosition().x, fHeight / 2.0f - SLOT_TOP_TO_FIRST - static_cast<float>(i) * SLOT_STEP});
  }
}

// Gives null for a negative index, an index past the end or an empty handle, so callers test only
// the pointer.
eng::Node* At(const std::vector<SubMainSceneManager::NodeRef>& a_oList, int a_nIndex) {
  return a_nIndex >= 0 && a_nIndex < static_cast<int>(a_oList.size()) ? a_oList[a_nIndex].Get() : nullptr;
}

}  // namespace

void SubMainSceneManager::Find_Play_Refs() {
  Bullet_Camera.Reset();
  if (eng::Node* pBase = SubNode(ENodeRef::BASE))
    if (eng::Node* pNode = pBase->FindInSubtree("Bullet_Camera"))
      Bullet_Camera = eng::Handle<Follow_Camera>(pNode->GetComponent<Follow_Camera>());
  _Guns.clear();
  if (eng::Node* pSlot = obj_game_gun_slot.Get())
    for (Obj_Gun* pGun : pSlot->GetComponentsInChildren<Obj_Gun>(true)) _Guns.emplace_back(pGun);
}

// Relies on map_egun, has_Buf and _Buf already being those of the stage; Start_Game sets them
// first. Guns beyond the number of slots get none.
void SubMainSceneManager::Set_Game_Gun_Slot() {
  std::vector<Gun_Data> oOwned;
  for (const Gun_Data& stGun : DataManager::Game_Data.gun_Datas)
    if (stGun.eGun == map_egun && !stGun.islock) oOwned.push_back(stGun);
  for (std::size_t i = 0; i < _Guns.size(); ++i) {
    Obj_Gun* pSlot = _Guns[i].Get();
    if (pSlot == nullptr) continue;
    bool bIsUsed = i < oOwned.size();
    if (bIsUsed) pSlot->Init(oOwned[i].eGun, oOwned[i].m_num, true);
    // Unused slots are switched off as well, because the lent gun below takes the first inactive
    // slot. With two owned guns that is index 2.
    pSlot->GetNode()->SetActive(bIsUsed);
  }
  if (auto oLent = has_Buf ? stage_rules::Lent_Gun_Of(_Buf) : std::nullopt) {
    for (auto& oSlot : _Guns) {
      Obj_Gun* pSlot = oSlot.Get();
      if (pSlot == nullptr || pSlot->GetNode()->IsActiveSelf()) continue;
      pSlot->Init(oLent->eGun, oLent->num, false);
      pSlot->GetNode()->SetActive(true);
      break;
    }
  }
  // Comes last, since the fit counts the slots that are active by now.
  Fit_Slot_Column(obj_game_gun_slot.Get(), _Guns);
}

void SubMainSceneManager::Set_Game_Gun_Slot_Check() {
  for (auto& oSlot : _Guns)
    if (Obj_Gun* pSlot = oSlot.Get()) pSlot->Check();
}

// isChange decides whether the gun becomes the saved choice. Start_Game passes false, so neither
// the starting gun nor a lent one alters my_sniper or my_shotgun.
void SubMainSceneManager::Change_Player(EGun eGun, int _num, bool isChange) {
  const Csv_Row* pRow = DataManager::Find_Gun_Row(eGun, _num);
  if (pRow == nullptr) {
    eng::LogError("Change_Player: the gun table has no gun " + std::to_string(_num) + " of kind " +
                  std::to_string(static_cast<int>(eGun)));
    return;
  }
  try {
    // Kept as a whole number of hundredths: a table zoom of 1.0 becomes 100, and Zoom_Fov turns
    // that into 104 - 52 = 52 degrees.
    zoom = static_cast<int>(pRow->Real("zoom") * 100.0f);
    speed = pRow->Integer("speed");
    if (Scope_Camera) Scope_Camera->fieldOfView = Zoom_Fov(zoom);

    stage_rules::Bullets stBullets{m_stage_bullet, action_bullet, shotgun_bullet};
    // The reload column is read by kind: a real number kept in reload for a sniper, a whole number
    // handed to Change_Gun for a shotgun.
    if (eGun == EGun::SNIPER) {
      reload = pRow->Real("reload");
      stBullets.Change_Gun(EGun::SNIPER, 0);
      if (isChange) DataManager::Game_Data.my_sniper = _num;
      player = eng::Handle<eng::Node>(At(obj_sniper_player, _num));
    } else {
      stBullets.Change_Gun(EGun::SHOTGUN, pRow->Integer("reload"));
      if (isChange) DataManager::Game_Data.my_shotgun = _num;
      player = eng::Handle<eng::Node>(At(obj_shotgun_player, _num));
    }
    // Written back before the text is set, because Set_Stage_Bullet_Txt reads these members.
    m_stage_bullet = stBullets.pool;
    action_bullet = stBullets.loaded;
    shotgun_bullet = stBullets.load_size;
    Set_Stage_Bullet_Txt();
    scope = pRow->Integer("scope") == 1;
  } catch (const Csv_Error& e) {
    eng::LogError(std::string("Change_Player: ") + e.what());
    return;
  }
  // A missing model is logged but does not stop the switch: the bullets and table values already
  // belong to the new gun, and Use_Gun_Model returns on null.
  if (!player) eng::LogError("Change_Player: the scene has no player model for gun " + std::to_string(_num));
  Use_Gun_Model(player.Get(), eGun, _num, true);
  // The gun button shows the gun in hand.
  if (eng::Button* pButton = btn_game_gun.Get())
    if (eng::Node* pIcon = pButton->GetNode()->FindInSubtree("img_gun"))
      if (auto* pImage = pIcon->GetComponent<eng::Image>())
        pImage->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit_Key(eGun, _num));
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Set_Player(player.Get());
  DataManager::Save_Game_Data();
  Set_Game_Gun_Slot_Check();
}

void SubMainSceneManager::Scroll_Game_Gun(bool isopen) {
  eng::Node* pColumn = obj_game_gun_slot.Get();
  if (pColumn == nullptr) return;
  // Ends a slide still under way, so that a closing one cannot hide a column that is being opened
  // again.
  eng::KillTweensOf(pColumn);
  if (isopen) {
    pColumn->SetLocalPosition(SLOT_OUT);
    pColumn->SetActive(true);
    eng::TweenLocalPosition(pColumn, SLOT_IN, SLOT_SLIDE_SECONDS);
  } else {
    // The column is hidden only when the slide has ended, so it stays visible on its way out; the
    // handle covers a column destroyed meanwhile.
    eng::Handle<eng::Node> oColumn(pColumn);
    eng::TweenLocalPosition(pColumn, SLOT_OUT, SLOT_SLIDE_SECONDS).OnComplete([oColumn] {
      if (eng::Node* pNode = oColumn.Get()) pNode->SetActive(false);
    });
  }
}

void SubMainSceneManager::Change_Model(EGun eGun, int _num) {
  // The old model goes first, so a gun without a display model leaves none shown and select_model
  // empty.
  if (eng::Node* pOld = select_model.Get()) pOld->SetActive(false);
  eng::Node* pModel = At(eGun == EGun::SNIPER ? obj_sniper_model : obj_shotgun_model, _num);
  select_model = eng::Handle<eng::Node>(pModel);
  if (pModel == nullptr) return;
  Use_Gun_Model(pModel, eGun, _num, false);
  pModel->SetEulerAngles({0.0f, 270.0f, 0.0f});
  pModel->SetActive(true);
}

void SubMainSceneManager::Use_Gun_Model(eng::Node* pNode, EGun eGun, int _num, bool firstPerson) {
  auto* pRenderer = pNode ? pNode->GetComponent<eng::MeshRenderer>() : nullptr;
  if (pRenderer == nullptr) return;
  const std::string key = DataManager::Get_Gun_Model_Key(eGun, _num, firstPerson);
  if (key.empty()) return;
  // Loads are cached (a missing file included), so choosing a gun again costs a lookup.
  if (eng::LoadMesh(key)) {
    // A renderer that already has this mesh is left alone.
    if (pRenderer->meshName != key || !pRenderer->GetMesh()) pRenderer->SetMeshName(key);
    return;
  }
  const std::string base = DataManager::Get_Gun_Base_Model_Key(eGun, firstPerson);
  // Returning before the log means a missing model is reported when the base model is put on, not
  // on each later call.
  if (pRenderer->meshName == base) return;
  eng::LogError("gun " + std::to_string(_num) + " has no model " + key + "; showing " + base);
  pRenderer->SetMeshName(base);
}
