// Panels, the loading overlay, the coin burst and counter, the play-time ticker
// and the popups.
#include <cmath>
#include <string>

#include "framework/shell/KCDefine.h"
#include "framework/shell/popup/CPopup.h"
#include "game/popups/CGameSettingPopup.h"
#include "game/popups/CGunBookPopup.h"
#include "game/popups/CGunPopup.h"
#include "game/popups/CMainAdsPopup.h"
#include "game/popups/CMainSettingPopup.h"
#include "framework/shell/sound/CSndManager.h"
#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/CGameChancePopup.h"
#include "game/popups/CGameFailPopup.h"
#include "game/popups/CGameRewardPopup.h"
#include "game/popups/CGameSuccessPopup.h"
#include "game/popups/CPopupRoulette.h"
#include "game/popups/CRewardPopup.h"
#include "game/popups/CRuleReward.h"
#include "game/popups/CStagePopup.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Switches between the main and game panels behind a loading overlay, runs the coin burst and
// counter, ticks the play time and opens the popups. Changer_Panel raises the overlay, swaps the
// node lists and schedules Close_Loading; the camera glide of a stage or the coin burst of the map
// waits for that call. The burst leads on to the counter and the map page. The popups share
// Open_Popup, which creates, fills and shows them in that order.
void Show(const SubMainSceneManager::NodeRef& a_oNode, bool a_bIsShow) {
  if (eng::Node* pNode = a_oNode.Get()) pNode->SetActive(a_bIsShow);
}

}  // namespace

void SubMainSceneManager::Play_FX(const std::string& key) { CSndManager::Inst().PlayFXSnd(SOUND_FOLDER + key); }

void SubMainSceneManager::Play_FX_At(const std::string& key, const glm::vec3& pos) {
  CSndManager::Inst().PlayOneShotSnd(SOUND_FOLDER + key, pos);
}

// With isloading false no Close_Loading is scheduled, so neither the camera glide nor the check
// for a coin burst follows the switch.
void SubMainSceneManager::Changer_Panel(EPanel _ePanel, bool isloading) {
  // Stored first, because Close_Loading reads it later to choose what comes next.
  ePanel = _ePanel;
  if (isloading) FadeInLoading();
  if (_ePanel == EPanel::MAIN) {
    Set_Game_Stat(EGameStat::LOAD);
    for (const auto& oNode : obj_main) Show(oNode, true);
    for (const auto& oNode : obj_game) Show(oNode, false);
  } else if (_ePanel == EPanel::GAME) {
    for (const auto& oNode : obj_main) Show(oNode, false);
    for (const auto& oNode : obj_game) Show(oNode, true);
    // Runs once the game nodes are active; it readies the play, spawns the targets and picks the
    // map.
    Set_Stage();
  }
  if (isloading) FadeOutLoading();
}

void SubMainSceneManager::FadeInLoading() {
  if (auto* pSlider = slider_loading.Get()) pSlider->SetValue(0.0f);
  // A title routine left from an earlier overlay is stopped, otherwise two of them would write the
  // same text in turn.
  if (loading_routine != 0) GetNode()->GetWorld()->Routines().Stop(loading_routine);
  loading_routine = StartRoutine(Co_Loading());
  if (auto* pOverlay = img_loading.Get()) pOverlay->GetNode()->SetActive(true);
}

// The bar and the closing run on separate clocks: the bar fills in a random time, while the
// overlay closes after LOADING_CLOSE_SECONDS whether or not the bar is full.
void SubMainSceneManager::FadeOutLoading() {
  eng::Handle<SubMainSceneManager> oSelf(this);
  float fDuration = eng::Random::Instance().Range(LOADING_BAR_MIN_SECONDS, LOADING_BAR_MAX_SECONDS);
  loading_bar.Kill();
  // The tween's value lives in a shared float and not in the slider, so it starts from 0 even
  // without a slider. Both lambdas hold a copy of the pointer, which keeps it alive after this
  // method returns.
  auto oValue = std::make_shared<float>(0.0f);
  loading_bar = eng::TweenFloat([oValue] { return *oValue; },
                                [oValue, oSelf](const float& a_fValue) {
                                  *oValue = a_fValue;
                                  if (SubMainSceneManager* pSelf = oSelf.Get())
                                    if (auto* pSlider = pSelf->slider_loading.Get()) pSlider->SetValue(a_fValue);
                                },
                                1.0f, fDuration)
                    .SetTarget(eng::Handle<eng::Object>(this));
  // Killing the earlier sequence gives a second switch its own full wait; the first would close
  // the new overlay too soon.
  loading_close.Kill();
  loading_close = eng::MakeSequence()
                      .AppendInterval(LOADING_CLOSE_SECONDS)
                      .AppendCallback([oSelf] {
                        if (SubMainSceneManager* pSelf = oSelf.Get()) pSelf->Close_Loading();
                      })
                      .SetTarget(eng::Handle<eng::Object>(this));
}

void SubMainSceneManager::Close_Loading() {
  // Co_Loading has no end of its own, so its routine has to be stopped here.
  if (loading_routine != 0) GetNode()->GetWorld()->Routines().Stop(loading_routine);
  loading_routine = 0;
  if (auto* pOverlay = img_loading.Get()) pOverlay->GetNode()->SetActive(false);
  // Things the player should see start only now that the overlay is gone.
  if (ePanel == EPanel::GAME) Move_Camera();
  else if (ePanel == EPanel::MAIN) Check_Stage_Aime();
}

eng::Routine SubMainSceneManager::Co_Loading() {
  // The index wraps to 0 after the last title; the modulo needs at least one title in the list.
  for (std::size_t i = 0;; i = (i + 1) % str_loading.size()) {
    if (auto* pText = txt_loading_title.Get()) pText->SetText(str_loading[i]);
    co_await eng::WaitSeconds(LOADING_TITLE_SECONDS);
  }
}

void SubMainSceneManager::Set_Main_Coin_Txt() {
  if (auto* pText = txt_main_coin.Get()) pText->SetText(std::to_string(DataManager::Game_Data.coin));
}

// The coins start at scale zero scattered up to 20 units around pos, grow one after another, fly
// to the coin icon and disappear there. Without the burst node nothing runs, the counter included.
void SubMainSceneManager::Coin_Anim(glm::vec3 pos) {
  eng::Node* pBurst = obj_coin_anim.Get();
  if (pBurst == nullptr) return;
  pBurst->SetPosition(pos);
  eng::Random& oRandom = eng::Random::Instance();
  for (const auto& oCoin : coin_anims) {
    if (!oCoin) continue;
    eng::Node* pCoin = oCoin->GetNode();
    // All coins are shrunk before the burst node goes on, so none left over from an earlier burst
    // shows at full size.
    pCoin->SetLocalScale(glm::vec3(0.0f));
    pCoin->SetLocalPosition(glm::vec3(oRandom.Range(-20, 20), oRandom.Range(-20, 20), 0.0f));
    pCoin->SetActive(true);
  }
  pBurst->SetActive(true);
  eng::Handle<SubMainSceneManager> oSelf(this);
  int k = 0;
  for (const auto& oCoin : coin_anims) {
    // Counted before the null test, so a missing coin leaves a gap in the delays and the later
    // coins keep their own.
    ++k;
    if (!oCoin) continue;
    eng::Handle<eng::Node> oNode(oCoin->GetNode());
    eng::TweenLocalScale(oNode.Get(), 1.0f, COIN_GROW_SECONDS)
        .SetDelay(Coin_Delay(k))
        .OnComplete([oSelf, oNode] {
          SubMainSceneManager* pSelf = oSelf.Get();
          eng::Node* pCoin = oNode.Get();
          if (pSelf == nullptr || pCoin == nullptr) return;
          // The target is read when the coin has grown, so it is the icon's place at that moment.
          // Without an icon the coin stays put, then hides and sounds as usual.
          glm::vec3 oTarget = pSelf->img_main_coin ? pSelf->img_main_coin->GetNode()->GetPosition() : pCoin->GetPosition();
          eng::TweenPosition(pCoin, oTarget, COIN_FLY_SECONDS).OnComplete([oNode] {
            if (eng::Node* pDone = oNode.Get()) pDone->SetActive(false);
            Play_FX("coin");
          });
        });
  }
  // The counter starts after a fixed delay and not on the coins' completion, so it runs even when
  // the burst has no coins.
  eng::MakeSequence()
      .AppendInterval(COIN_COUNT_DELAY)
      .AppendCallback([oSelf] {
        SubMainSceneManager* pSelf = oSelf.Get();
        if (pSelf == nullptr) return;
        int nShown = 0;
        // Counting starts from the figure on screen; text that does not begin with a number reads
        // as 0.
        if (auto* pText = pSelf->txt_main_coin.Get()) nShown = std::atoi(pText->GetText().c_str());
        pSelf->StartRoutine(pSelf->Co_NumberCounting(DataManager::Game_Data.coin, static_cast<float>(nShown)));
        pSelf->Show_Next_Page();
      })
      .SetTarget(eng::Handle<eng::Object>(this));
}

// Takes about one second whatever the amount, since the full difference is spread by frame time:
// from 100 to 150, a frame of 0.02 s adds 1. A target at or below current skips the loop and is
// written at once.
eng::Routine SubMainSceneManager::Co_NumberCounting(int target, float current) {
  float d = static_cast<float>(target) - current;
  while (current < static_cast<float>(target)) {
    co_await eng::NextFrame();
    current += d * eng::Time::Instance().DeltaTime();
    if (auto* pText = txt_main_coin.Get()) pText->SetText(std::to_string(static_cast<int>(std::trunc(current))));
  }
  // The last step may overshoot, so the exact target is written at the end.
  if (auto* pText = txt_main_coin.Get()) pText->SetText(std::to_string(target));
}

// Runs for as long as its routine lives, in real seconds, and saves the player data on each tick.
eng::Routine SubMainSceneManager::Co_Login() {
  while (true) {
    co_await eng::WaitRealSeconds(1.0f);
    DataManager::Player_Data.m_play_time += 1.0f;
    DataManager::Save_Player_Data();
    // Falls until it is below zero and then rests: 0 becomes -1 and stays there. Count_Win_For_Ads
    // sets it to 30 and holds back while it is above zero.
    if (m_ads_time >= 0.0f) m_ads_time -= 1.0f;
  }
}

// ---- popups ----

template <typename T, typename Init>
CPopup* SubMainSceneManager::Open_Popup(const char* name, const char* path, Init&& init) {
  T* pPopup = CPopup::Create<T>(name, path, SubNode(ENodeRef::POPUP_UI_ROOT), KCDefine::B_POS_POPUP);
  if (pPopup == nullptr) {
    eng::LogWarning(std::string("SubMainSceneManager: the popup '") + name + "' is missing (" + path + "); nothing opens");
    return nullptr;
  }
  // Runs before Show, so the popup has its content when it appears, and before this method
  // returns, so an init may refer to the caller's arguments.
  init(pPopup);
  pPopup->Show(nullptr, nullptr);
  return pPopup;
}

// The popups' own classes bring their Init; until a popup's class is part of the
// game its template opens with the popup base and no Init.
namespace {
constexpr auto NO_INIT = [](CPopup*) {};
}

CPopup* SubMainSceneManager::Open_Popup_Game_Setting() {
  Play_FX("popup");
  // PAUSE makes Co_Timer skip its steps, so the stage clock stands still behind the popup.
  Set_Game_Stat(EGameStat::PAUSE);
  return Open_Popup<CGameSettingPopup>("Popup_Game_Setting", KDefine::G_POPUP_GAME_SETTING,
                                       [](CGameSettingPopup* a_pPopup) { a_pPopup->Init(); });
}

CPopup* SubMainSceneManager::Open_Popup_Main_Setting() {
  Play_FX("popup");
  return Open_Popup<CMainSettingPopup>("Popup_Main_Setting", KDefine::G_POPUP_MAIN_SETTING,
                                       [](CMainSettingPopup* a_pPopup) { a_pPopup->Init(); });
}

CPopup* SubMainSceneManager::Open_Popup_Stage(int m_stage) {
  Play_FX("popup");
  return Open_Popup<CStagePopup>("Popup_Stage", KDefine::G_POPUP_STAGE,
                                 [m_stage](CStagePopup* pPopup) { pPopup->Init(m_stage); });
}

CPopup* SubMainSceneManager::Open_Popup_Rule_Reward(int _stage) {
  Play_FX("popup");
  return Open_Popup<CRuleReward>("Popup_Rule_Reward", KDefine::G_POPUP_RULE_REWARD,
                                 [_stage](CRuleReward* pPopup) { pPopup->Init(_stage); });
}

// The end checks call this after Decide_Play, when the countdown and the scheduled steps are
// already stopped.
CPopup* SubMainSceneManager::Open_Popup_Game_Result() {
  return Open_Popup<CGameSuccessPopup>("Popup_Game_Result", KDefine::G_POPUP_GAME_RESULT,
                                       [](CGameSuccessPopup* pPopup) { pPopup->Init(); });
}

CPopup* SubMainSceneManager::Open_Popup_Game_Fail() {
  return Open_Popup<CGameFailPopup>("Popup_Game_Fail", KDefine::G_POPUP_GAME_FAIL,
                                    [](CGameFailPopup* pPopup) { pPopup->Init(); });
}

// Opens while the play is still live; Check_End_Game has set countdown_hold, and Add_Bullet
// releases it.
CPopup* SubMainSceneManager::Open_Popup_Game_Chance() {
  return Open_Popup<CGameChancePopup>("Popup_Game_Chance", KDefine::G_POPUP_GAME_CHANCE,
                                      [](CGameChancePopup* pPopup) { pPopup->Init(); });
}

CPopup* SubMainSceneManager::Open_Popup_Game_Map() {
  CPopup* pPopup = Open_Popup<CGameRewardPopup>("Popup_Game_Map", KDefine::G_POPUP_GAME_MAP,
                                                 [](CGameRewardPopup* p) { p->Init(); });
  // The sound follows the popup here, so a missing template stays silent.
  if (pPopup != nullptr) Play_FX("map");
  return pPopup;
}

CPopup* SubMainSceneManager::Open_Popup_Game_Reward(const std::vector<Gift_Info>& _item) {
  // Shares CRewardPopup with Open_Popup_Main_Reward; -1 stands in the place of the box number.
  return Open_Popup<CRewardPopup>("Popup_Game_Reward", KDefine::G_POPUP_GAME_REWARD,
                                  [&](CRewardPopup* p) { p->Init(_item, -1); });
}

CPopup* SubMainSceneManager::Open_Popup_Main_Reward(const std::vector<Gift_Info>& _item, int box_num) {
  return Open_Popup<CRewardPopup>("Popup_Main_Reward", KDefine::G_POPUP_MAIN_REWARD,
                                  [&](CRewardPopup* p) { p->Init(_item, box_num); });
}

CPopup* SubMainSceneManager::Open_Popup_Roulette() {
  return Open_Popup<CPopupRoulette>("Popup_Roulette", KDefine::G_POPUP_ROULETTE,
                                    [](CPopupRoulette* p) { p->Init(); });
}

CPopup* SubMainSceneManager::Open_Popup_Gun_Book() {
  Play_FX_At("popup", glm::vec3(0.0f));
  return Open_Popup<CGunBookPopup>("Popup_Gun_Book", KDefine::G_POPUP_GUN_BOOK,
                                   [](CGunBookPopup* a_pPopup) { a_pPopup->Init(); });
}

CPopup* SubMainSceneManager::Open_Popup_Gun(EGun eGun, int _num) {
  return Open_Popup<CGunPopup>("Popup_Gun", KDefine::G_POPUP_GUN,
                               [eGun, _num](CGunPopup* a_pPopup) { a_pPopup->Init(eGun, _num); });
}

CPopup* SubMainSceneManager::Open_Popup_Main_Ads() {
  Play_FX("popup");
  return Open_Popup<CMainAdsPopup>("Popup_Main_Ads", KDefine::G_POPUP_MAIN_ADS,
                                   [](CMainAdsPopup* a_pPopup) { a_pPopup->Init(); });
}
