/*
 * Walks a marker along the reward road and pays out the point it reaches. Init numbers the points
 * from the count of claimed steps and places the marker; Move_Point, a tween and Check_Move then
 * repeat over road pieces until a reward point, where Get_Reward records the step and
 * Obj_Point::Anim credits the prize. DataManager::Game_Data is the shared state: game_gift decides
 * which points look claimed, and key decides which slots are lit. The buttons and the back key
 * work once Show_Buttons has marked the march as done.
 */
#include "game/popups/CGameRewardPopup.h"

#include <algorithm>
#include <string>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/core/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

void Set_Shown(const eng::Handle<eng::Image>& a_oImage, bool a_bIsShow) {
  if (eng::Image* pImage = a_oImage.Get()) pImage->GetNode()->SetActive(a_bIsShow);
}

// Looks for the exact stage index, unlike Obj_Point::Is_Claimed, which compares against the number
// of entries.
bool Has_Step(int a_nStep) {
  const auto& oSteps = DataManager::Game_Data.game_gift;
  return std::find(oSteps.begin(), oSteps.end(), a_nStep) != oSteps.end();
}

// `point`'s world position in the local space of `node`'s parent.
glm::vec3 Local_Of(const eng::Node* a_oNode, const eng::Node* a_oPoint) {
  // Marker, key and target may hang under different parents, so the target is converted into the
  // moving node's own frame, the one that local positions and tweens use. Without a parent, world
  // and local position are the same.
  const eng::Node* pParent = a_oNode->GetParent();
  glm::vec3 stWorld = a_oPoint->GetPosition();
  return pParent != nullptr ? pParent->InverseTransformPoint(stWorld) : stWorld;
}

}  // namespace

// ---- Obj_Point ----

Obj_Point::Obj_Point() : blue(0.0f, 144.0f / 255.0f, 1.0f, 1.0f) {}

void Obj_Point::Awake() {
  CComponent::Awake();
  Find_Refs();
}

void Obj_Point::Find_Refs() {
  // Both Awake and Init call this, so the references are ready whichever runs first, and the
  // lookup is done once.
  if (m_bFound) return;
  m_bFound = true;
  eng::Node* pNode = GetNode();
  img_my = eng::Handle<eng::Image>(pNode->GetComponent<eng::Image>());
  img_check = eng::FindBelow<eng::Image>(pNode, "img_check");
  img_gift_off = eng::FindBelow<eng::Image>(pNode, "img_gift_off");
  img_gift_on = eng::FindBelow<eng::Image>(pNode, "img_gift_on");
  img_key = eng::FindBelow<eng::Image>(pNode, "img_key");
  img_coin = eng::FindBelow<eng::Image>(pNode, "img_coin");
  txt_num = eng::FindBelow<eng::Text>(pNode, "txt_num");
}

void Obj_Point::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("is_road", is_road);
}

void Obj_Point::Init(int _road_num, int _num) {
  Find_Refs();
  road_num = _road_num;
  num = _num;
  Check_Stat();
}

// Claimed by the count of steps taken: game_gift holds stage indexes, which equal
// the step numbers only while stages are first won in order.
bool Obj_Point::Is_Claimed() const { return num < static_cast<int>(DataManager::Game_Data.game_gift.size()); }

// A missing row or an unreadable table ends in a log entry and null, so a data error does not stop
// the popup. Callers have to handle the null.
const Csv_Row* Obj_Point::Row_Of(int a_nNum) {
  try {
    if (const Csv_Row* pRow = DataManager::Find_Num_Row(DataManager::stage_gift_data, a_nNum)) return pRow;
    eng::LogError("Reward road: the reward-road table has no row " + std::to_string(a_nNum));
  } catch (const Csv_Error& e) {
    eng::LogError(std::string("Reward road: ") + e.what());
  }
  return nullptr;
}

void Obj_Point::Check_Stat() {
  // With three entries in game_gift, points 0 to 2 are claimed and point 3 is not.
  bool bClaimed = Is_Claimed();
  // Reset first, so a point whose row or type cannot be read shows no icon instead of an old one.
  type = Gift_Type::NONE;
  if (!is_road) {
    if (const Csv_Row* pRow = Row_Of(num)) {
      try {
        type = static_cast<Gift_Type>(pRow->Integer("type"));
      } catch (const Csv_Error& e) {
        eng::LogError(std::string("Reward road: ") + e.what());
      }
    }
  }
  if (eng::Image* pMy = img_my.Get()) pMy->SetColor(bClaimed ? blue : eng::Color::White());
  // Road pieces are hidden but keep their place in the list, since their positions still serve as
  // stops for the marker.
  GetNode()->SetActive(!is_road);
  bool bCoin = false, bKey = false, bCheck = false, bGiftOff = false, bGiftOn = false;
  if (!is_road) {
    switch (type) {
      // The conditional picks which flag to set: a claimed coin or key turns into the check mark,
      // while a claimed gun switches from the off to the on gift image.
      case Gift_Type::COIN: (bClaimed ? bCheck : bCoin) = true; break;
      case Gift_Type::KEY: (bClaimed ? bCheck : bKey) = true; break;
      case Gift_Type::SNIPER:
      case Gift_Type::SHOTGUN: (bClaimed ? bGiftOn : bGiftOff) = true; break;
      default: break;
    }
  }
  // num counts from 0, so point 9 reads "10".
  if (eng::Text* pNum = txt_num.Get()) pNum->SetText(std::to_string(num + 1));
  // All five images are set each time, so a repeated call clears the icon of the earlier state.
  Set_Shown(img_coin, bCoin);
  Set_Shown(img_key, bKey);
  Set_Shown(img_check, bCheck);
  Set_Shown(img_gift_off, bGiftOff);
  Set_Shown(img_gift_on, bGiftOn);
}

// Pays out this point's table row. Get_Reward calls it after recording the step, so the Check_Stat
// calls here already draw the point as claimed.
void Obj_Point::Anim() {
  const Csv_Row* pRow = Row_Of(num);
  if (pRow == nullptr) {
    Check_Stat();
    return;
  }
  Gift_Type eKind = Gift_Type::NONE;
  int nVal = 0, nGun = 0;
  // All columns are read before anything is credited, so a bad one leaves the game data unchanged.
  try {
    eKind = static_cast<Gift_Type>(pRow->Integer("type"));
    nVal = pRow->Integer("val");
    nGun = pRow->Integer("gun_num");
  } catch (const Csv_Error& e) {
    eng::LogError(std::string("Reward road: ") + e.what());
    Check_Stat();
    return;
  }
  Game_Data& oData = DataManager::Game_Data;
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  switch (eKind) {
    case Gift_Type::COIN:
      // Credited and saved before the animation, which is just for show.
      oData.coin += nVal;
      DataManager::Save_Game_Data();
      if (pManager != nullptr) pManager->Coin_Anim(GetNode()->GetPosition());
      Check_Stat();
      break;
    case Gift_Type::KEY: {
      // The key is credited at once, so closing the road while it flies keeps it;
      // its arrival lights the slot and may open the roulette.
      int nSlot = oData.key;
      oData.key += 1;
      DataManager::Save_Game_Data();
      CGameRewardPopup* pRoad = GetNode()->GetComponentInParent<CGameRewardPopup>();
      // The tween may finish after the point or the popup is gone, so both are held by handle. The
      // roulette check uses the game data and the main scene instead, and so works without them.
      eng::Handle<Obj_Point> oSelf(this);
      eng::Handle<CGameRewardPopup> oRoad(pRoad);
      auto oArrive = [oSelf, oRoad] {
        if (Obj_Point* pSelf = oSelf.Get()) pSelf->Check_Stat();
        if (CGameRewardPopup* pRoadNow = oRoad.Get()) pRoadNow->Check_Key();
        if (DataManager::Game_Data.key >= CGameRewardPopup::ROULETTE_KEYS)
          if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Open_Popup_Roulette();
      };
      eng::Node* pKey = img_key ? img_key->GetNode() : nullptr;
      eng::Node* pSlot = nullptr;
      if (pRoad != nullptr && !pRoad->img_key_ons.empty()) {
        int nLast = static_cast<int>(pRoad->img_key_ons.size()) - 1;
        // nSlot is the key count before the credit: with one key held it is 1, the second slot,
        // which is the one about to light. The clamp sends surplus keys to the last slot.
        pSlot = pRoad->img_key_ons[std::clamp(nSlot, 0, nLast)].Get();
      }
      if (pKey != nullptr && pSlot != nullptr) {
        // Check_Stat waits for the arrival because it hides the key image of a claimed point, and
        // that image is what flies.
        eng::TweenLocalPosition(pKey, Local_Of(pKey, pSlot), KEY_FLY_SECONDS).OnComplete(oArrive);
      } else {
        // With no key image or slot to fly between, the arrival steps still have to run, or the
        // slot would stay dark and the roulette closed.
        oArrive();
      }
      break;
    }
    case Gift_Type::SNIPER:
    case Gift_Type::SHOTGUN: {
      EGun eGun = To_EGun(eKind);
      // A gun is identified by kind and number together. One already in the list gains nVal
      // pieces; otherwise a new entry starts with that many.
      auto oGun = std::find_if(oData.gun_Datas.begin(), oData.gun_Datas.end(),
                               [&](const Gun_Data& g) { return g.eGun == eGun && g.m_num == nGun; });
      if (oGun != oData.gun_Datas.end()) oGun->piese += nVal;
      else oData.gun_Datas.push_back(Gun_Data{eGun, nGun, nVal, true});
      DataManager::Save_Game_Data();
      if (pManager != nullptr) pManager->Open_Popup_Game_Reward({Gift_Info{eKind, nGun, nVal}});
      Check_Stat();
      break;
    }
    case Gift_Type::NONE: Check_Stat(); break;
    default: break;
  }
}

// ---- CGameRewardPopup ----

void CGameRewardPopup::Awake() {
  CPopup::Awake();
  eng::Node* pContents = ContentsRoot();
  if (pContents == nullptr) return;
  // The order found here is the walking order: the march moves from one index to the next.
  if (eng::Node* pPoints = pContents->FindInSubtree("obj_points"))
    for (Obj_Point* pPoint : pPoints->GetComponentsInChildren<Obj_Point>(true)) obj_points.emplace_back(pPoint);
  img_my_point = eng::FindBelow<eng::Image>(pContents, "img_my_point");
  btn_retry = eng::FindBelow<eng::Button>(pContents, "btn_retry");
  btn_main = eng::FindBelow<eng::Button>(pContents, "btn_main");
  // Every "img_key_on" in hierarchy order (depth-first, pre-order).
  auto oVisit = [this](auto&& a_oSelf, eng::Node* a_oNode) -> void {
    // The lambda receives itself as an argument, because it cannot call itself by name.
    if (a_oNode->GetName() == "img_key_on") img_key_ons.emplace_back(a_oNode);
    for (const auto& oChild : a_oNode->Children()) a_oSelf(a_oSelf, oChild.get());
  };
  oVisit(oVisit, pContents);

  eng::Handle<CGameRewardPopup> oSelf(this);
  if (eng::Button* pMain = btn_main.Get()) pMain->onClick.AddListener([oSelf] {
      if (CGameRewardPopup* pSelf = oSelf.Get()) pSelf->Home();
    });
  if (eng::Button* pRetry = btn_retry.Get()) pRetry->onClick.AddListener([oSelf] {
      if (CGameRewardPopup* pSelf = oSelf.Get()) pSelf->Retry();
    });
  // Hidden until Show_Buttons, so the player cannot leave by button in the middle of the march.
  if (eng::Button* pMain = btn_main.Get()) pMain->GetNode()->SetActive(false);
  if (eng::Button* pRetry = btn_retry.Get()) pRetry->GetNode()->SetActive(false);
  for (const auto& oSlot : img_key_ons)
    if (eng::Node* pSlot = oSlot.Get()) pSlot->SetActive(false);
  Check_Key();
}

Obj_Point* CGameRewardPopup::Point(int a_nIndex) const {
  // Null for an index outside the road lets callers ask for road_num + 1 and recognise the end.
  if (a_nIndex < 0 || a_nIndex >= static_cast<int>(obj_points.size())) return nullptr;
  return obj_points[a_nIndex].Get();
}

void CGameRewardPopup::Check_Key() {
  int nKey = DataManager::Game_Data.key;
  // With two keys, slots 0 and 1 are lit; keys beyond the number of slots change nothing.
  for (int i = 0; i < static_cast<int>(img_key_ons.size()); ++i)
    if (eng::Node* pSlot = img_key_ons[i].Get()) pSlot->SetActive(i < nKey);
}

void CGameRewardPopup::Init() {
  int s = static_cast<int>(DataManager::Game_Data.game_gift.size());
  int c = 0;
  for (int i = 0; i < static_cast<int>(obj_points.size()); ++i) {
    Obj_Point* pPoint = obj_points[i].Get();
    if (pPoint == nullptr) continue;
    if (pPoint->is_road) {
      // A road piece does not advance c, so reward points are numbered without gaps however many
      // pieces lie between them.
      pPoint->Init(i, c);
    } else {
      pPoint->Init(i, Block_Base(s) + c);
      c += 1;
    }
  }
  if (c != BLOCK) eng::LogError("Reward road: the road has " + std::to_string(c) + " reward points, not 10");
  now = s;
  road_num = 0;
  // At a multiple of BLOCK, 0 included, the marker starts at index 0. Otherwise it stands on the
  // last claimed point: with 13 steps taken, that is the one whose num is 12.
  if (now % BLOCK != 0) {
    for (const auto& oPoint : obj_points) {
      if (oPoint && !oPoint->is_road && oPoint->num + 1 == now) {
        road_num = oPoint->road_num;
        break;
      }
    }
  }
  // Marker_Target gives the origin for a missing point, so the marker is moved just when the point
  // exists.
  if (eng::Image* pMarker = img_my_point.Get())
    if (Point(road_num) != nullptr) pMarker->GetNode()->SetLocalPosition(Marker_Target(road_num));
  Obj_Point* pNext = Point(road_num + 1);
  Start_March(pNext != nullptr && pNext->is_road ? WAIT_BEFORE_SEGMENT : WAIT_BEFORE_REWARD);
}

glm::vec3 CGameRewardPopup::Marker_Target(int a_nIndex) const {
  eng::Image* pMarker = img_my_point.Get();
  Obj_Point* pPoint = Point(a_nIndex);
  if (pMarker == nullptr || pPoint == nullptr) return glm::vec3(0.0f);
  return Local_Of(pMarker->GetNode(), pPoint->GetNode());
}

void CGameRewardPopup::Start_March(float a_fWait) {
  // Stops a routine that is still waiting, since two of them would each advance road_num.
  if (m_nMarch != 0) StopRoutine(m_nMarch);
  m_nMarch = StartRoutine(Move_Point(a_fWait));
}

// Makes one move along the road; despite its name, the parameter is a wait in seconds. Check_Move
// starts the next move when this one arrives.
eng::Routine CGameRewardPopup::Move_Point(float speed) {
  co_await eng::WaitSeconds(speed);
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  // game_gift stores my_stage - 1. If that step is already there, the stage has paid before, so
  // the marker stays put and the buttons appear.
  int nStep = pManager != nullptr ? pManager->my_stage - 1 : -1;
  if (pManager == nullptr || Has_Step(nStep)) {
    Show_Buttons();
    co_return;
  }
  if (Point(road_num + 1) == nullptr) {
    // A road without a further point: the layout is short of reward points.
    eng::LogError("Reward road: no point after point " + std::to_string(road_num) + "; the march stops");
    Show_Buttons();
    co_return;
  }
  // Advanced before the tween, so the target is the new point. nAt keeps that index for the
  // arrival, independent of later changes to road_num.
  road_num += 1;
  eng::Handle<CGameRewardPopup> oSelf(this);
  int nAt = road_num;
  auto oArrive = [oSelf, nAt] {
    if (CGameRewardPopup* pSelf = oSelf.Get()) pSelf->Check_Move(nAt);
  };
  if (eng::Image* pMarker = img_my_point.Get())
    eng::TweenLocalPosition(pMarker->GetNode(), Marker_Target(road_num), MOVE_SECONDS).OnComplete(oArrive);
  else
    oArrive();
}

// If indexes 1 and 2 are road and 3 is a reward, the march passes 1 and 2 with a new wait after
// each and pays at 3.
void CGameRewardPopup::Check_Move(int cnt) {
  Obj_Point* pPoint = Point(cnt);
  if (pPoint != nullptr && !pPoint->is_road) Get_Reward(cnt);
  else Start_March(WAIT_BEFORE_SEGMENT);
}

void CGameRewardPopup::Get_Reward(int) {
  auto& oSteps = DataManager::Game_Data.game_gift;
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  int nStep = pManager != nullptr ? pManager->my_stage - 1 : 0;
  // Recorded before Anim, whose Check_Stat relies on the new count. The check prevents a
  // duplicate, which would raise that count and make one more point look claimed.
  if (!Has_Step(nStep)) oSteps.push_back(nStep);
  DataManager::Save_Game_Data();
  if (Obj_Point* pPoint = Point(road_num)) pPoint->Anim();
  // Not delayed until a key has landed; its credit is already saved by then, so leaving early
  // loses nothing.
  Show_Buttons();
}

void CGameRewardPopup::Show_Buttons() {
  m_bIsDone = true;
  if (eng::Button* pMain = btn_main.Get()) pMain->GetNode()->SetActive(true);
  if (eng::Button* pRetry = btn_retry.Get()) pRetry->GetNode()->SetActive(true);
}

void CGameRewardPopup::Retry() {
  // A second tap while closing must not ask the main scene for another change.
  if (IsClose()) return;
  Close();
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Retry_Game();
}

void CGameRewardPopup::Home() {
  if (IsClose()) return;
  Close();
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Back_Main();
}

void CGameRewardPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  // The back key is consumed here even while the march runs, so the base class does not act on it.
  // Once the march is done it works like the home button.
  if (a_eEvent == ENavStackEvent::BACK_KEY_DOWN) {
    if (m_bIsDone && !IsClose()) Home();
    return;
  }
  CPopup::OnReceiveNavStackEvent(a_eEvent);
}
