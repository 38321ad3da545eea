/*
 * Pages through the ad offers whose guns are still locked, and grants pieces and coins when a
 * rewarded ad succeeds. Awake finds the elements, wires the buttons and reads the stored cooldown;
 * Init builds ads_Infos and draws the page that select_num points to. Moving a page goes through
 * Set_Info, which refreshes texts, model, marks and the watch, timer or lock group. Get_Item
 * starts an ad and Reward_Item receives its result, updates the progress, saves it and redraws.
 * Tick runs each frame to spin the model and count the cooldown down. s_ads and d_ads describe the
 * same cooldown end and must change together.
 */
#include "game/popups/CMainAdsPopup.h"

#include <algorithm>
#include <cstdio>

#include "framework/storage/CDateTime.h"
#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/CGunBookPopup.h"
#include "game/popups/CGunInfo.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

void Show_If(const eng::Handle<eng::Node>& a_oRef, bool a_bIsShow) {
  if (eng::Node* p = a_oRef.Get()) p->SetActive(a_bIsShow);
}
template <typename T>
void Show_If(const eng::Handle<T>& a_oRef, bool a_bIsShow) {
  if (T* p = a_oRef.Get()) p->GetNode()->SetActive(a_bIsShow);
}
// Looks at the node's own active flag; an empty handle counts as not shown.
bool Shown(const eng::Handle<eng::Node>& a_oRef) { return a_oRef && a_oRef->IsActiveSelf(); }
void Set_Txt(const eng::Handle<eng::Text>& a_oText, const std::string& a_oValue) {
  if (eng::Text* p = a_oText.Get()) p->SetText(a_oValue);
}

// The stored cooldown end; a text that is not a date counts as none (logged).
std::string Read_Cooldown(const std::string& a_oText, eng::SystemTime& a_roTime) {
  // An empty result means no cooldown, and a_roTime is then left untouched. Callers must test the
  // text before they use the time.
  if (a_oText.empty()) return {};
  if (std::optional<eng::SystemTime> oTime = CDateTime::ParseDateTimeString(a_oText)) {
    a_roTime = *oTime;
    return a_oText;
  }
  eng::LogError("CMainAdsPopup: the stored cooldown end '" + a_oText + "' is not a date; counted as none");
  return {};
}

}  // namespace

void CMainAdsPopup::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  btn_back = eng::FindBelow<eng::Button>(pRoot, "btn_back");
  txt_coin = eng::FindBelow<eng::Text>(pRoot, "txt_coin");
  btn_info = eng::FindBelow<eng::Button>(pRoot, "btn_info");
  txt_rank = eng::FindBelow<eng::Text>(pRoot, "txt_rank");
  txt_name = eng::FindBelow<eng::Text>(pRoot, "txt_name");
  btn_get = eng::FindBelow<eng::Button>(pRoot, "btn_get");
  obj_time = eng::FindBelow<eng::Node>(pRoot, "obj_time");
  txt_time = eng::FindBelow<eng::Text>(pRoot, "txt_time");
  obj_ads = eng::FindBelow<eng::Node>(pRoot, "obj_ads");
  obj_lock = eng::FindBelow<eng::Node>(pRoot, "obj_lock");
  btn_prev = eng::FindBelow<eng::Button>(pRoot, "btn_prev");
  btn_next = eng::FindBelow<eng::Button>(pRoot, "btn_next");
  slider_ads = eng::FindBelow<eng::Slider>(pRoot, "slider_ads");
  txt_puzzle = eng::FindBelow<eng::Text>(pRoot, "txt_puzzle");
  txt_ads_coin = eng::FindBelow<eng::Text>(pRoot, "txt_ads_coin");
  obj_sniper_info = eng::FindBelow<eng::Node>(pRoot, "obj_sniper_info");
  txt_reload = eng::FindBelow<eng::Text>(pRoot, "txt_reload");
  txt_speed = eng::FindBelow<eng::Text>(pRoot, "txt_speed");
  txt_zoom = eng::FindBelow<eng::Text>(pRoot, "txt_zoom");
  obj_shotgun_info = eng::FindBelow<eng::Node>(pRoot, "obj_shotgun_info");
  txt_bullet = eng::FindBelow<eng::Text>(pRoot, "txt_bullet");
  txt_range = eng::FindBelow<eng::Text>(pRoot, "txt_range");
  img_show = eng::FindBelow<eng::Image>(pRoot, "img_show");
  // Marks and arrows are gathered by name in the order the search returns them. That order is
  // their index: mark i stands for page i.
  if (eng::Node* pTitle = pRoot != nullptr ? pRoot->FindInSubtree("img_title") : nullptr) {
    for (eng::Image* pImage : pTitle->GetComponentsInChildren<eng::Image>(true)) {
      if (pImage->GetNode() == pTitle) continue;
      if (pImage->GetNode()->GetName() == "img_item") img_items.emplace_back(pImage);
      else if (pImage->GetNode()->GetName() == "img_arrow") img_arrows.emplace_back(pImage);
    }
  }
  // The layout positions must be read here, before Set_Title moves anything; reading them later
  // would add one shift to another. A mark without a rect still gets an entry of 0, so positions
  // and marks keep the same indexes.
  auto HomeX = [](const eng::Handle<eng::Image>& a_oMark) {
    eng::RectTransform* pRect = a_oMark.Get() != nullptr ? eng::RectTransform::Of(a_oMark->GetNode()) : nullptr;
    return pRect != nullptr ? pRect->GetAnchoredPosition().x : 0.0f;
  };
  for (const auto& oMark : img_items) m_oItemHomeX.push_back(HomeX(oMark));
  for (const auto& oMark : img_arrows) m_oArrowHomeX.push_back(HomeX(oMark));

  eng::Handle<CMainAdsPopup> oSelf(this);
  // Every button goes through this check, so presses while the popup closes, or after it is gone,
  // do nothing.
  auto Wire = [&oSelf](const eng::Handle<eng::Button>& a_oButton, auto a_oAction) {
    if (eng::Button* pButton = a_oButton.Get())
      pButton->onClick.AddListener([oSelf, a_oAction] {
        if (CMainAdsPopup* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsClose()) a_oAction(pSelf);
      });
  };
  Wire(btn_back, [](CMainAdsPopup* a_pSelf) { a_pSelf->Close(); });
  Wire(btn_info, [](CMainAdsPopup* a_pSelf) { a_pSelf->Open_Info(); });
  Wire(btn_prev, [](CMainAdsPopup* a_pSelf) { a_pSelf->Move_Page(false); });
  Wire(btn_next, [](CMainAdsPopup* a_pSelf) { a_pSelf->Move_Page(true); });
  Wire(btn_get, [](CMainAdsPopup* a_pSelf) { a_pSelf->Get_Item(); });

  s_ads = Read_Cooldown(DataManager::Game_Data.ads_date_time, d_ads);
}

// Null when select_num is outside the list, as with an empty list. The pointer aims into ads_Infos
// and becomes invalid once Init rebuilds it.
const Ads_Info* CMainAdsPopup::Shown_Offer() const {
  return select_num >= 0 && select_num < static_cast<int>(ads_Infos.size()) ? &ads_Infos[select_num] : nullptr;
}

// Can run again while the popup is open: Reward_Item calls it after an unlock to drop the finished
// offer and let the next one move up.
void CMainAdsPopup::Init() {
  ads_Infos.clear();
  for (const Csv_Row& oRow : DataManager::ads_data) {
    Ads_Info stInfo;
    // The ads table's type is compared with Gift_Type, while the gun table's type is compared with
    // EGun. Any other value becomes a shotgun.
    stInfo.type = CGunBookPopup::Int_Cell(oRow, "type") == static_cast<int>(Gift_Type::SNIPER) ? EGun::SNIPER
                                                                                                 : EGun::SHOTGUN;
    stInfo.gun_num = CGunBookPopup::Int_Cell(oRow, "gun_num");
    stInfo.time = CGunBookPopup::Int_Cell(oRow, "time");
    stInfo.coin = CGunBookPopup::Int_Cell(oRow, "coin");
    stInfo.clear = CGunBookPopup::Int_Cell(oRow, "clear");
    const Gun_Data* pData = CGunInfo::Find_Gun_Data(stInfo.type, stInfo.gun_num);
    // A gun without a record is still locked, so its offer stays. Only guns already unlocked are
    // left out.
    if (pData == nullptr || pData->islock) ads_Infos.push_back(stInfo);
  }
  if (ads_Infos.empty()) {
    Close();
    return;
  }
  // The list may have shrunk below the shown page.
  if (select_num >= static_cast<int>(ads_Infos.size())) select_num = static_cast<int>(ads_Infos.size()) - 1;
  if (select_num < 0) select_num = 0;
  Set_Title();
  Set_Info(ads_Infos[select_num]);
  Check_Page();
  Set_Txt(txt_coin, std::to_string(DataManager::Game_Data.coin));
}

void CMainAdsPopup::Set_Title() {
  const std::size_t nOffers = ads_Infos.size();
  for (std::size_t i = 0; i < img_items.size(); ++i) {
    Show_If(img_items[i], i < nOffers);
    // Arrow i follows mark i, so it shows only when another offer comes after it. Three offers
    // show marks 0 to 2 and arrows 0 and 1.
    if (i < img_arrows.size()) Show_If(img_arrows[i], i + 1 < nOffers);
  }
  // The row of shown marks sits in the middle of its bar, however many there are.
  const std::size_t nShown = std::min(nOffers, m_oItemHomeX.size());
  // The shift moves the midpoint of the first and last shown marks to x = 0. With homes at -100,
  // -50, 0, 50 and 100 and three offers, the midpoint is -50, so the shift is 50 and the marks
  // land at -50, 0 and 50. The zero case keeps front() and nShown - 1 away from an empty list, and
  // the minimum above covers more offers than marks.
  const float fShift = nShown == 0 ? 0.0f : -(m_oItemHomeX.front() + m_oItemHomeX[nShown - 1]) / 2.0f;
  auto Place = [fShift](const eng::Handle<eng::Image>& a_oMark, float a_fHomeX) {
    eng::RectTransform* pRect = a_oMark.Get() != nullptr ? eng::RectTransform::Of(a_oMark->GetNode()) : nullptr;
    if (pRect != nullptr) pRect->SetAnchoredPosition({a_fHomeX + fShift, pRect->GetAnchoredPosition().y});
  };
  // Works from the stored home positions, not the current ones, so repeated calls give the same
  // result.
  for (std::size_t i = 0; i < img_items.size() && i < m_oItemHomeX.size(); ++i) Place(img_items[i], m_oItemHomeX[i]);
  for (std::size_t i = 0; i < img_arrows.size() && i < m_oArrowHomeX.size(); ++i) Place(img_arrows[i], m_oArrowHomeX[i]);
}

void CMainAdsPopup::Set_Title_Color() {
  // Only the first page can be watched, so its mark is opaque and the others are faint. The shown
  // page is painted afterwards and overrides either look; a page beyond the last mark colours
  // none.
  for (std::size_t i = 0; i < img_items.size(); ++i)
    if (eng::Image* pMark = img_items[i].Get()) pMark->SetColor({1.0f, 1.0f, 1.0f, i == 0 ? 1.0f : 0.2f});
  if (select_num >= 0 && select_num < static_cast<int>(img_items.size()))
    if (eng::Image* pMark = img_items[select_num].Get()) pMark->SetColor({0.0f, 0.9843137f, 1.0f, 1.0f});
}

void CMainAdsPopup::Set_Slider(int val, int max_val) {
  if (eng::Slider* pSlider = slider_ads.Get()) {
    pSlider->SetMaxValue(static_cast<float>(max_val));
    pSlider->SetValueWithoutNotify(static_cast<float>(val));
  }
  Set_Txt(txt_puzzle, std::to_string(val) + "/" + std::to_string(max_val));
}

// select_num must already point to this offer, because Change_Info, Set_Title_Color and Set_Ads
// read it and not the argument.
void CMainAdsPopup::Set_Info(const Ads_Info& _info) {
  Set_Txt(txt_ads_coin, std::to_string(_info.coin));
  const Gun_Data* pData = CGunInfo::Find_Gun_Data(_info.type, _info.gun_num);
  // A gun with no record shows 0 pieces against the offer's count.
  Set_Slider(pData != nullptr ? pData->piese : 0, _info.clear);
  if (const Csv_Row* pRow = DataManager::Find_Gun_Row(_info.type, _info.gun_num)) {
    const int nTier = CGunBookPopup::Int_Cell(*pRow, "tier");
    if (eng::Text* pRank = txt_rank.Get()) {
      pRank->SetText(DataManager::Get_Rank_Txt(nTier));
      pRank->SetColor(DataManager::Get_Rank_Color(nTier));
    }
    Set_Txt(txt_name, pRow->Has("name") ? pRow->Display("name") : "");
    const Gun_Stats stStats = CGunBookPopup::Stats(_info.type, *pRow);
    if (_info.type == EGun::SNIPER) {
      Set_Txt(txt_reload, stStats.reload);
      Set_Txt(txt_speed, stStats.speed);
      Set_Txt(txt_zoom, stStats.zoom);
    } else {
      Set_Txt(txt_bullet, stStats.bullet);
      Set_Txt(txt_range, stStats.range);
    }
  } else {
    // A missing row is only logged; the piece bar, picture and model are still updated.
    eng::LogWarning("CMainAdsPopup: no gun-table row for the offer of gun " + std::to_string(_info.gun_num));
  }
  Change_Model(_info.type, _info.gun_num);
  if (eng::Image* pShow = img_show.Get())
    pShow->SetSprite("Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit(_info.type, _info.gun_num));
  Change_Info();
  Set_Title_Color();
  Set_Ads(Check_Ads());
}

void CMainAdsPopup::Change_Info() {
  const Ads_Info* pOffer = Shown_Offer();
  if (pOffer == nullptr) return;
  if (pOffer->type == EGun::SNIPER) {
    // Carries the panel's open state over when the kind changes: if the shotgun panel was open,
    // the sniper panel opens in its place. The other panel's state has to be read before that
    // panel is hidden.
    Show_If(obj_sniper_info, Shown(obj_shotgun_info));
    Show_If(obj_shotgun_info, false);
  } else {
    Show_If(obj_shotgun_info, Shown(obj_sniper_info));
    Show_If(obj_sniper_info, false);
  }
}

void CMainAdsPopup::Open_Info() {
  const Ads_Info* pOffer = Shown_Offer();
  if (pOffer == nullptr) return;
  const auto& oPanel = pOffer->type == EGun::SNIPER ? obj_sniper_info : obj_shotgun_info;
  Show_If(oPanel, !Shown(oPanel));
}

void CMainAdsPopup::Move_Page(bool isnext) {
  const int nNext = select_num + (isnext ? 1 : -1);
  // Pages do not wrap round; a step past either end leaves the page as it is.
  if (nNext < 0 || nNext >= static_cast<int>(ads_Infos.size())) return;
  select_num = nNext;
  Set_Info(ads_Infos[select_num]);
  Check_Page();
}

void CMainAdsPopup::Check_Page() {
  Show_If(btn_prev, select_num > 0);
  Show_If(btn_next, select_num < static_cast<int>(ads_Infos.size()) - 1);
}

// The empty text is tested first, because d_ads has no meaning without it. A time left of exactly
// zero counts as over. The end is compared with the clock, so time spent outside the app counts
// too.
bool CMainAdsPopup::Check_Ads() const { return s_ads.empty() || d_ads - eng::Now() <= std::chrono::seconds(0); }

// Shows one of three groups: the lock on later pages, otherwise the watch group or the timer. A
// caller may pass true on any page, since the page test comes first.
void CMainAdsPopup::Set_Ads(bool isads) {
  if (select_num != 0) {
    Show_If(obj_time, false);
    Show_If(obj_ads, false);
    Show_If(obj_lock, true);
    return;
  }
  Show_If(obj_lock, false);
  if (s_ads.empty()) {
    Show_If(obj_ads, true);
    Show_If(obj_time, false);
  } else {
    // While a cooldown end is stored, exactly one of the two groups is visible.
    Show_If(obj_ads, isads);
    Show_If(obj_time, !isads);
  }
}

void CMainAdsPopup::Get_Item() {
  // Checked here as well as in the display, so a press during the cooldown or on a later page
  // starts no ad.
  if (!Check_Ads() || select_num != 0) return;
  eng::Handle<CMainAdsPopup> oSelf(this);
  // The result can arrive after the popup is gone. The handle then yields null and nothing is
  // granted.
  CAdsManager::Inst().ShowRewardAds(
      EAdsType::ADMOB,
      [oSelf](CAdsManager* a_pManager, const STAdsRewardItem& a_stItem, bool a_bIsOk) {
        if (CMainAdsPopup* pSelf = oSelf.Get()) pSelf->Reward_Item(a_pManager, a_stItem, a_bIsOk);
      },
      nullptr);
}

void CMainAdsPopup::Reward_Item(CAdsManager*, const STAdsRewardItem&, bool isAdsOk) {
  // An ad that did not report a reward (or none was loaded) grants nothing.
  if (!isAdsOk) return;
  const Ads_Info* pShown = Shown_Offer();
  if (pShown == nullptr) return;
  // A copy is needed: Init below clears ads_Infos, which would leave pShown dangling, while the
  // offer's coins are still read after it.
  const Ads_Info stOffer = *pShown;
  Game_Data& oData = DataManager::Game_Data;
  Gun_Data* pData = CGunInfo::Find_Gun_Data(stOffer.type, stOffer.gun_num);
  if (pData != nullptr) {
    pData->piese += 1;
  } else {
    // The first piece of a gun without a record creates one that is still locked. The pointer is
    // taken after the insertion, as adding can move the records.
    oData.gun_Datas.push_back({stOffer.type, stOffer.gun_num, 1, true});
    pData = &oData.gun_Datas.back();
  }
  // The fraction of a second is dropped before the offer's time is added: an ad finished at
  // 12:00:00.7 with a time of 300 ends its cooldown at 12:05:00. This comes before the redraw
  // below, so Set_Ads already sees the new end.
  d_ads = CDateTime::TruncateToSeconds(eng::Now()) + std::chrono::seconds(stOffer.time);
  s_ads = CDateTime::ToDateTimeString(d_ads);
  oData.ads_date_time = s_ads;
  SubMainSceneManager* pManager = SubMainSceneManager::instance;
  // With a count of 5, the fourth piece only refreshes the page and the fifth unlocks the gun.
  if (pData->piese < stOffer.clear) {
    Set_Ads(Check_Ads());
    Set_Info(stOffer);
  } else {
    // The lock must be off before Init runs, because Init keeps offers whose guns are locked. If
    // this was the last offer, Init closes the popup, and the coins below are still granted and
    // saved.
    pData->islock = false;
    if (pManager != nullptr) pManager->Open_Popup_Gun(stOffer.type, stOffer.gun_num);
    Init();
  }
  oData.coin += stOffer.coin;
  // The popup's own total counts the coins just granted, as the main screen's does.
  Set_Txt(txt_coin, std::to_string(oData.coin));
  // Saved once, after pieces, lock, cooldown and coins are all in place, so one save holds the
  // whole reward.
  DataManager::Save_Game_Data();
  if (pManager != nullptr) pManager->Set_Main_Coin_Txt();
}

void CMainAdsPopup::Change_Model(EGun eGun, int _num) {
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) pManager->Change_Model(eGun, _num);
}

std::string CMainAdsPopup::Time_Txt(std::chrono::seconds a_oLeft) {
  // A negative time counts as 0. 125 seconds gives "02:05"; whole hours are left out, so 3725
  // seconds gives the same text.
  const long long nTotal = a_oLeft.count() > 0 ? a_oLeft.count() : 0;
  char acBuf[16];
  std::snprintf(acBuf, sizeof(acBuf), "%02lld:%02lld", (nTotal / 60) % 60, nTotal % 60);
  return acBuf;
}

// The spin comes first because the countdown part returns early when no cooldown runs, and the
// model must turn in either case.
void CMainAdsPopup::Tick(bool a_bIsDown, bool a_bIsUp, glm::vec2 a_stPointer, float a_fDeltaTime) {
  r_speed = CGunBookPopup::Spin_Rate(r_speed, isTouch, start_pos, a_bIsDown, a_bIsUp, a_stPointer, a_fDeltaTime);
  CGunBookPopup::Turn_Model(r_speed);
  if (Check_Ads()) {
    // A frame that jumps past the end (the app was in the background) still
    // brings the watch group back.
    if (select_num == 0 && Shown(obj_time)) Set_Ads(true);
    return;
  }
  // The cast cuts towards zero, so with 0.6 seconds left the text reads "00:00" and the line below
  // already brings the watch group back. On later pages Set_Ads keeps the lock instead.
  const auto oLeft = std::chrono::duration_cast<std::chrono::seconds>(d_ads - eng::Now());
  Set_Txt(txt_time, Time_Txt(oLeft));
  if (oLeft.count() <= 0) Set_Ads(true);
}

void CMainAdsPopup::Update() {
  CPopup::Update();
  const eng::Input& oInput = eng::Input::Instance();
  // Input and frame time are read here and passed in, so Tick itself depends on no input device.
  Tick(oInput.GetPointerDown(), oInput.GetPointerUp(), oInput.PointerPosition(), eng::Time::Instance().DeltaTime());
}
