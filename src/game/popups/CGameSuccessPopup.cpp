/*
 * Turns the result of a finished play into stars and coins, saves them, and schedules their
 * display. Init does all the bookkeeping synchronously; the timeline callbacks only show what is
 * already decided, ending in Move_On. The callbacks hold a handle instead of a bare pointer, so
 * they do nothing once the popup is gone.
 */
#include "game/popups/CGameSuccessPopup.h"

#include <cmath>
#include <string>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/Popup_Find.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A slot prize of another type leaves the multiplier at 1, whatever its amount.
int CGameSuccessPopup::Multiplier_Of(bool hasBuf, const Rule_Buf& buf) {
  return hasBuf && buf.info.type == Gift_Type::COIN ? buf.info.val : 1;
}

void CGameSuccessPopup::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  txt_score = eng::FindBelow<eng::Text>(pRoot, "txt_score");
  txt_coin = eng::FindBelow<eng::Text>(pRoot, "txt_coin");
  if (eng::Node* pStars = eng::FindBelow(pRoot, "obj_star"))
    for (eng::Image* pImage : pStars->GetComponentsInChildren<eng::Image>(true)) stars.emplace_back(pImage);
  for (const auto& oStar : stars) popup_find::Set_Shown(oStar, false);
  if (eng::Text* pText = txt_coin.Get()) pText->SetText("0");
}

void CGameSuccessPopup::Init() {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  const int nScore = pMain != nullptr ? pMain->m_score : 0;
  const float fPercent = pMain != nullptr ? pMain->score_percent() : 0.0f;
  if (eng::Text* pText = txt_score.Get()) pText->SetText("SCORE " + std::to_string(nScore));
  const int nMultiplier = pMain != nullptr ? Multiplier_Of(pMain->has_Buf, pMain->_Buf) : 1;

  eng::Handle<CGameSuccessPopup> oSelf(this);
  timeline = eng::MakeSequence();
  timeline.AppendInterval(TIMELINE_START);
  SubMainSceneManager::Play_FX("success");
  constexpr std::array<float, 3> THRESHOLDS{0.5f, 0.8f, 1.0f};
  // The first threshold missed ends the loop, so stars fill from the left: 0.85 passes 0.5 and 0.8
  // and gives two. The count adds to the member, which is why Init may run only once.
  for (std::size_t i = 0; i < THRESHOLDS.size(); ++i) {
    if (fPercent < THRESHOLDS[i]) break;
    timeline.InsertCallback(STAR_AT[i], [oSelf, i] {
      if (CGameSuccessPopup* pSelf = oSelf.Get()) pSelf->Show_Star(i);
    });
    star += 1;
  }
  // Two stars with a multiplier of 3 give 3 x 2 x 110 = 660; no star gives 0.
  coin_target = Coins_Of(nMultiplier, star);
  // Appended after the star callbacks are inserted, so it lands behind the last of them.
  timeline.AppendCallback([oSelf] {
    if (CGameSuccessPopup* pSelf = oSelf.Get()) pSelf->StartRoutine(pSelf->Co_Count(pSelf->coin_target));
  });
  timeline.InsertCallback(MOVE_ON_AT, [oSelf] {
    if (CGameSuccessPopup* pSelf = oSelf.Get()) pSelf->Move_On();
  });
  timeline.SetTarget(eng::Handle<eng::Object>(this));

  if (pMain != nullptr) pMain->Save_Clear(star, false);
  // The coins must be added before the save below, or the saved total would lack them.
  DataManager::Game_Data.coin += coin_target;
  DataManager::Save_Game_Data();
}

void CGameSuccessPopup::Show_Star(std::size_t i) {
  eng::Image* pStar = i < stars.size() ? stars[i].Get() : nullptr;
  if (pStar == nullptr) return;
  eng::Node* pNode = pStar->GetNode();
  pNode->SetActive(true);
  pNode->SetLocalScale(glm::vec3(STAR_FROM[i]));
  eng::TweenLocalScale(pNode, STAR_TO[i], STAR_SECONDS).SetEase(eng::Ease::OutBounce);
  SubMainSceneManager::Play_FX("star");
}

eng::Routine CGameSuccessPopup::Co_Count(int target) {
  // The rate scales with the target, so 220 and 660 coins both take about 0.6 s; a target of 0
  // skips the loop and the sound.
  const float fRate = static_cast<float>(target) / COUNT_SECONDS;
  float fShown = 0.0f;
  while (fShown < static_cast<float>(target)) {
    co_await eng::NextFrame();
    fShown += fRate * eng::Time::Instance().DeltaTime();
    if (eng::Text* pText = txt_coin.Get()) pText->SetText(std::to_string(static_cast<int>(std::trunc(fShown))));
  }
  // The last frame usually overshoots, so the exact total is written over it.
  if (eng::Text* pText = txt_coin.Get()) pText->SetText(std::to_string(target));
  if (target > 0) SubMainSceneManager::Play_FX("coin");
}

void CGameSuccessPopup::Move_On() {
  if (IsClose()) return;
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  if (pMain != nullptr) pMain->Count_Win_For_Ads();
  // Closed before the reward road opens, so the two popups do not overlap on the stack.
  Close();
  // Without the reward road the player would be left on the finished play.
  if (pMain != nullptr && pMain->Open_Popup_Game_Map() == nullptr) pMain->Back_Main();
}

void CGameSuccessPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  // The back key does not close it: the popup moves on by itself.
  if (a_eEvent == ENavStackEvent::BACK_KEY_DOWN) return;
  CPopup::OnReceiveNavStackEvent(a_eEvent);
}
