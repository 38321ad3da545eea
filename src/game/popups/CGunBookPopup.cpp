/*
 * Shows the player's guns in a sniper and a shotgun list, with the details of one gun and a model
 * that can be spun by dragging. Init fills the details and cards from the gun table and then turns
 * the sniper tab on; later tab changes go through On_Tab, which selects the equipped card and
 * carries the info panel over. Set_Info writes the details and has the main scene change its
 * model, which Update turns each frame through Spin. Missing template parts are skipped, since the
 * handles are checked before use.
 */
#include "game/popups/CGunBookPopup.h"

#include <algorithm>
#include <cstdio>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/CGunInfo.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

// Every card below the named list, in list order.
std::vector<eng::Handle<CGunInfo>> Cards(eng::Node* a_pRoot, const char* a_oName) {
  std::vector<eng::Handle<CGunInfo>> oCards;
  eng::Node* pList = a_pRoot != nullptr ? a_pRoot->FindInSubtree(a_oName) : nullptr;
  // A missing list yields no cards, so the loops that fill and select them simply do nothing.
  if (pList == nullptr) return oCards;
  for (CGunInfo* pCard : pList->GetComponentsInChildren<CGunInfo>(true)) oCards.emplace_back(pCard);
  return oCards;
}

void Show_If(const eng::Handle<eng::Node>& a_oRef, bool a_bIsShow) {
  if (eng::Node* p = a_oRef.Get()) p->SetActive(a_bIsShow);
}
template <typename T>
void Show_If(const eng::Handle<T>& a_oRef, bool a_bIsShow) {
  // For a component the whole node is switched, not just the component.
  if (T* p = a_oRef.Get()) p->GetNode()->SetActive(a_bIsShow);
}
// Reads the node's own flag, so a panel under an inactive parent can still count as shown. An
// empty handle counts as hidden.
bool Shown(const eng::Handle<eng::Node>& a_oRef) { return a_oRef && a_oRef->IsActiveSelf(); }

void Set_Txt(const eng::Handle<eng::Text>& a_oText, const std::string& a_oValue) {
  if (eng::Text* p = a_oText.Get()) p->SetText(a_oValue);
}
void Set_Bar(const eng::Handle<eng::Slider>& a_oBar, float a_fValue, float a_fMax) {
  if (eng::Slider* p = a_oBar.Get()) {
    // The maximum goes in first so that the value is set against the new gun's range, not the
    // previous one. The value is then set without notifying listeners.
    p->SetMaxValue(a_fMax);
    p->SetValueWithoutNotify(a_fValue);
  }
}

std::string Cell_Txt(const Csv_Row& a_oRow, const char* a_oColumn) {
  // Keeps the table's own formatting of the number; an absent column reads "0" without a log entry
  // here.
  return a_oRow.Has(a_oColumn) ? a_oRow.Display(a_oColumn) : "0";
}

std::string Accent(const std::string& a_oValue) { return "<color=#45FFD5>" + a_oValue + "</color>"; }

}  // namespace

// ---- cells and stats ------------------------------------------------------------

int CGunBookPopup::Int_Cell(const Csv_Row& a_oRow, const char* a_oColumn) {
  const Csv_Cell* pCell = a_oRow.Find(a_oColumn);
  if (pCell != nullptr && pCell->Is_Integer()) return pCell->Integer();
  // A real number is cut toward zero, so 2.7 becomes 2. Text or a missing cell falls through to
  // the logged 0.
  if (pCell != nullptr && pCell->Is_Real()) return static_cast<int>(pCell->Real());
  eng::LogError("gun table: " + a_oRow.Where() + " has no number in '" + a_oColumn + "'; 0 is used");
  return 0;
}

float CGunBookPopup::Real_Cell(const Csv_Row& a_oRow, const char* a_oColumn) {
  const Csv_Cell* pCell = a_oRow.Find(a_oColumn);
  if (pCell != nullptr && pCell->Is_Real()) return pCell->Real();
  // Whole numbers are stored as integer cells, so a reload of 2 has to be accepted here as well as
  // 2.5.
  if (pCell != nullptr && pCell->Is_Integer()) return static_cast<float>(pCell->Integer());
  eng::LogError("gun table: " + a_oRow.Where() + " has no number in '" + a_oColumn + "'; 0 is used");
  return 0.0f;
}

std::string CGunBookPopup::Real_Txt(float a_fValue) {
  char acBuf[32];
  // Seven significant digits without trailing zeros: 250.0 prints as "250" and 12.5 as "12.5".
  // From ten million up the format switches to an exponent.
  std::snprintf(acBuf, sizeof(acBuf), "%.7g", static_cast<double>(a_fValue));
  return acBuf;
}

// Fills only the fields of the given kind; the others keep their defaults. Both kinds read the
// same columns with different meanings: "reload" is a time for a sniper gun but the chamber
// capacity for any other kind, and "zoom" is the sight distance or the spread.
Gun_Stats CGunBookPopup::Stats(EGun a_eGun, const Csv_Row& a_oRow) {
  Gun_Stats stStats;
  const float fReload = Real_Cell(a_oRow, "reload");
  const float fZoom100 = Real_Cell(a_oRow, "zoom") * 100.0f;
  if (a_eGun == EGun::SNIPER) {
    stStats.reload = "CHANGE BULLET SPEED " + Accent(Cell_Txt(a_oRow, "reload") + "s");
    stStats.speed = "BULLET FLIGHT SPEED " + Accent(Cell_Txt(a_oRow, "speed") + "m/s");
    stStats.zoom = "SIGHT DISTANCE " + Accent(Real_Txt(fZoom100) + "%");
    // Inverted so that a faster gun has a longer bar: cutting the reload by 0.5 s adds 0.5 to the
    // value. A reload above reload_max would make it negative.
    stStats.reload_val = stStats.reload_max - fReload;
    // The bar uses the raw speed, while zoom is scaled by 100: a zoom of 2.5 gives 250 for both
    // the text and the bar.
    stStats.speed_val = Real_Cell(a_oRow, "speed");
    stStats.zoom_val = fZoom100;
  } else {
    stStats.bullet = "CCHAMBER CAPACITY " + Accent(Cell_Txt(a_oRow, "reload"));
    stStats.range = "BULLET SPREED RANGE " + Accent("+" + Cell_Txt(a_oRow, "zoom") + "%");
    stStats.bullet_val = fReload;
    stStats.range_val = fZoom100;
  }
  return stStats;
}

// ---- creation ------------------------------------------------------------------

void CGunBookPopup::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  img_show = eng::FindBelow<eng::Image>(pRoot, "img_show");
  btn_back = eng::FindBelow<eng::Button>(pRoot, "btn_back");
  txt_coin = eng::FindBelow<eng::Text>(pRoot, "txt_coin");
  btn_info = eng::FindBelow<eng::Button>(pRoot, "btn_info");
  obj_sniper_info = eng::FindBelow<eng::Node>(pRoot, "obj_sniper_info");
  txt_rank = eng::FindBelow<eng::Text>(pRoot, "txt_rank");
  txt_name = eng::FindBelow<eng::Text>(pRoot, "txt_name");
  txt_reload = eng::FindBelow<eng::Text>(pRoot, "txt_reload");
  txt_speed = eng::FindBelow<eng::Text>(pRoot, "txt_speed");
  txt_zoom = eng::FindBelow<eng::Text>(pRoot, "txt_zoom");
  obj_shotgun_info = eng::FindBelow<eng::Node>(pRoot, "obj_shotgun_info");
  txt_bullet = eng::FindBelow<eng::Text>(pRoot, "txt_bullet");
  txt_range = eng::FindBelow<eng::Text>(pRoot, "txt_range");
  obj_slider_sniper = eng::FindBelow<eng::Node>(pRoot, "obj_slider_sniper");
  slider_reload = eng::FindBelow<eng::Slider>(pRoot, "slider_reload");
  slider_speed = eng::FindBelow<eng::Slider>(pRoot, "slider_speed");
  slider_zoom = eng::FindBelow<eng::Slider>(pRoot, "slider_zoom");
  obj_slider_shotgun = eng::FindBelow<eng::Node>(pRoot, "obj_slider_shotgun");
  slider_bullet = eng::FindBelow<eng::Slider>(pRoot, "slider_bullet");
  slider_range = eng::FindBelow<eng::Slider>(pRoot, "slider_range");
  btn_sniper = eng::FindBelow<eng::Toggle>(pRoot, "btn_sniper");
  btn_shotgun = eng::FindBelow<eng::Toggle>(pRoot, "btn_shotgun");
  scroll_spnier = eng::FindBelow<eng::ScrollRect>(pRoot, "scroll_spnier");
  sniper_infos = Cards(pRoot, "scroll_spnier");
  scroll_shotgun = eng::FindBelow<eng::ScrollRect>(pRoot, "scroll_shotgun");
  shotgun_infos = Cards(pRoot, "scroll_shotgun");
  // The cards and listeners get a handle to the book, so a late click after the popup is destroyed
  // finds null and is dropped.
  eng::Handle<CGunBookPopup> oBook(this);
  for (auto* pList : {&sniper_infos, &shotgun_infos})
    for (auto& oCard : *pList)
      if (CGunInfo* pCard = oCard.Get()) pCard->book = oBook;

  if (eng::Button* pBack = btn_back.Get())
    pBack->onClick.AddListener([oBook] {
      // The check keeps a second click from closing a popup that is already closing.
      if (CGunBookPopup* pSelf = oBook.Get(); pSelf != nullptr && !pSelf->IsClose()) pSelf->Close();
    });
  if (eng::Button* pInfo = btn_info.Get())
    pInfo->onClick.AddListener([oBook] {
      if (CGunBookPopup* pSelf = oBook.Get()) pSelf->Open_Info();
    });
  // Only this toggle is listened to: its on value opens the sniper tab, its off value the shotgun
  // tab.
  if (eng::Toggle* pSniper = btn_sniper.Get())
    pSniper->onValueChanged.AddListener([oBook](bool ison) {
      if (CGunBookPopup* pSelf = oBook.Get()) pSelf->On_Tab(ison);
    });
}

// ---- filling -------------------------------------------------------------------

void CGunBookPopup::Init() {
  select_sniper = {};
  select_shotgun = {};
  Set_Txt(txt_coin, std::to_string(DataManager::Game_Data.coin));
  // Order matters: rank, name and picture are shared by both kinds, so the call made last wins.
  // Sniper comes second to match the tab turned on below, while the shotgun's own texts and bars
  // stay filled for its tab.
  Set_Info(EGun::SHOTGUN, DataManager::Game_Data.my_shotgun);
  Set_Info(EGun::SNIPER, DataManager::Game_Data.my_sniper);
  // Cards are filled before the toggle is set, because On_Tab looks for the equipped gun by the
  // cards' m_num.
  Set_Gun_Info();
  if (eng::Toggle* pSniper = btn_sniper.Get()) pSniper->SetIsOn(true);
}

// Pairs the rows of each kind, in table order, with the cards by index. With five cards and three
// rows, cards 0 to 2 are filled and 3 and 4 hidden; rows beyond the last card are not shown, so a
// new gun may need another card in the template.
void CGunBookPopup::Set_Gun_Info() {
  for (const EGun eKind : {EGun::SHOTGUN, EGun::SNIPER}) {
    std::vector<const Csv_Row*> oRows;
    for (const Csv_Row& oRow : DataManager::gun_data)
      if (Int_Cell(oRow, "type") == static_cast<int>(eKind)) oRows.push_back(&oRow);
    auto& oCards = eKind == EGun::SNIPER ? sniper_infos : shotgun_infos;
    for (std::size_t i = 0; i < oCards.size(); ++i) {
      CGunInfo* pCard = oCards[i].Get();
      // An empty handle still uses up its index, so the row at that position is left out rather
      // than moved to the next card.
      if (pCard == nullptr) continue;
      pCard->GetNode()->SetActive(i < oRows.size());
      if (i < oRows.size()) pCard->Init(*oRows[i]);
    }
  }
}

void CGunBookPopup::Set_Info(EGun eGun, int _num) {
  const Csv_Row* pRow = DataManager::Find_Gun_Row(eGun, _num);
  // Checked before anything is written, so an unknown gun never leaves the details half changed;
  // the model stays too.
  if (pRow == nullptr) {
    eng::LogWarning("CGunBookPopup: no gun-table row for kind " + std::to_string(static_cast<int>(eGun)) +
                    " number " + std::to_string(_num) + "; the details stay as they are");
    return;
  }
  const int nTier = Int_Cell(*pRow, "tier");
  if (eng::Text* pRank = txt_rank.Get()) {
    pRank->SetText(DataManager::Get_Rank_Txt(nTier));
    pRank->SetColor(DataManager::Get_Rank_Color(nTier));
  }
  Set_Txt(txt_name, pRow->Has("name") ? pRow->Display("name") : "");
  Change_Model(eGun, _num);
  if (eng::Image* pShow = img_show.Get()) pShow->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit(eGun, _num));
  // Another kind has no stat panel and stops after the shared fields.
  if (eGun != EGun::SNIPER && eGun != EGun::SHOTGUN) return;
  const Gun_Stats stStats = Stats(eGun, *pRow);
  if (eGun == EGun::SNIPER) {
    Set_Txt(txt_reload, stStats.reload);
    Set_Txt(txt_speed, stStats.speed);
    Set_Txt(txt_zoom, stStats.zoom);
    Set_Bar(slider_reload, stStats.reload_val, stStats.reload_max);
    Set_Bar(slider_speed, stStats.speed_val, stStats.speed_max);
    Set_Bar(slider_zoom, stStats.zoom_val, stStats.zoom_max);
  } else {
    Set_Txt(txt_bullet, stStats.bullet);
    Set_Txt(txt_range, stStats.range);
    Set_Bar(slider_bullet, stStats.bullet_val, stStats.bullet_max);
    Set_Bar(slider_range, stStats.range_val, stStats.range_max);
  }
}

void CGunBookPopup::Change_Model(EGun eGun, int _num) {
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Change_Model(eGun, _num);
}

// ---- tabs and panels -----------------------------------------------------------

bool CGunBookPopup::Sniper_Tab() const { return btn_sniper && btn_sniper->IsOn(); }

void CGunBookPopup::On_Tab(bool ison) {
  if (eng::ScrollRect* p = scroll_spnier.Get()) p->GetNode()->SetActive(ison);
  Show_If(obj_slider_sniper, ison);
  if (eng::ScrollRect* p = scroll_shotgun.Get()) p->GetNode()->SetActive(!ison);
  Show_If(obj_slider_shotgun, !ison);
  const EGun eKind = ison ? EGun::SNIPER : EGun::SHOTGUN;
  for (const auto& oCard : ison ? sniper_infos : shotgun_infos) {
    // If no card carries the equipped number, nothing is selected and the details stay on the
    // previous gun.
    if (CGunInfo* pCard = oCard.Get(); pCard != nullptr && pCard->m_num == CGunInfo::Equipped(eKind)) {
      pCard->Select();
      break;
    }
  }
  // Change_Info asks the toggle rather than taking ison, so the toggle must already hold its new
  // value when it notifies.
  Change_Info();
}

void CGunBookPopup::Open_Info() {
  const auto& oPanel = Sniper_Tab() ? obj_sniper_info : obj_shotgun_info;
  Show_If(oPanel, !Shown(oPanel));
}

// Moves an open info panel to the new tab: with the shotgun panel open, switching to sniper opens
// the sniper panel and hides the other. The old panel must be read before it is hidden. A second
// call on the same tab would find the other panel hidden and close the current one.
void CGunBookPopup::Change_Info() {
  if (Sniper_Tab()) {
    Show_If(obj_sniper_info, Shown(obj_shotgun_info));
    Show_If(obj_shotgun_info, false);
  } else {
    Show_If(obj_shotgun_info, Shown(obj_sniper_info));
    Show_If(obj_sniper_info, false);
  }
}

// ---- model spin ----------------------------------------------------------------

float CGunBookPopup::Damp(float r, float dt) {
  const float t = r > 0.0f ? IDLE_SPIN : -IDLE_SPIN;
  const float omega = 2.0f / SMOOTH_TIME;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = r - t;
  const float temp = (r + omega * change) * dt;
  float next = (r - omega * temp) * e;
  const float out = t + (change + temp) * e;
  // True when the step reached or passed the target, in which case the velocity is dropped to 0.
  if ((t - r > 0.0f) == (out > t)) next = 0.0f;
  return next;
}

// The press point stays fixed during a drag, so the offset from it acts as an acceleration, not a
// position. Holding the pointer 100 units left of it at dt 0.02 adds 2 on each call until
// SPIN_LIMIT; moving to the right of it subtracts.
float CGunBookPopup::Spin_Rate(float r, bool& a_rbIsTouch, glm::vec3& a_rstStart, bool a_bIsDown, bool a_bIsUp,
                               glm::vec2 a_stPointer, float dt) {
  if (a_bIsDown) {
    a_rstStart = glm::vec3(a_stPointer.x, a_stPointer.y, 1.0f);
    a_rbIsTouch = true;
  }
  // Tested after the press, so a press and release within one frame ends untouched and damps at
  // once.
  if (a_bIsUp) {
    a_rbIsTouch = false;
    return Damp(r, dt);
  }
  if (a_rbIsTouch) return std::clamp(r + (a_rstStart.x - a_stPointer.x) * dt, -SPIN_LIMIT, SPIN_LIMIT);
  return Damp(r, dt);
}

void CGunBookPopup::Turn_Model(float a_fDegrees) {
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  // Multiplying on the right turns the model about its own vertical axis, even if it is tilted.
  // The angle is applied whole on each call, so r_speed counts degrees per frame.
  if (eng::Node* pModel = pManager != nullptr ? pManager->select_model.Get() : nullptr)
    pModel->SetLocalRotation(pModel->GetLocalRotation() *
                             glm::angleAxis(glm::radians(a_fDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void CGunBookPopup::Spin(bool a_bIsDown, bool a_bIsUp, glm::vec2 a_stPointer, float a_fDeltaTime) {
  // Also updates isTouch and start_pos by reference; both must survive between frames for a drag
  // to continue.
  r_speed = Spin_Rate(r_speed, isTouch, start_pos, a_bIsDown, a_bIsUp, a_stPointer, a_fDeltaTime);
  Turn_Model(r_speed);
}

void CGunBookPopup::Update() {
  CPopup::Update();
  const eng::Input& oInput = eng::Input::Instance();
  Spin(oInput.GetPointerDown(), oInput.GetPointerUp(), oInput.PointerPosition(), eng::Time::Instance().DeltaTime());
}
