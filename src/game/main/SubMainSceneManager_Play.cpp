// Stage play: starting a stage, the per-play counters, the end-of-play chain,
// clears, retry and the return to the map.
//
// Everything a play schedules (the camera glide, the crosshair, the shot banner
// and its end check, the bullet view's return, the countdown) belongs to the
// play: Leave_Play drops all of it (and any bullet still in flight), so a play
// left through home or retry can never open a result, take a life, award coins
// or score in the next play later. A decided play
// (a result or fail popup is open) stops its countdown and its chain.
#include <cstdio>
#include <string>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/resource/CResManager.h"
#include "game/data/DataManager.h"
#include "game/main/CStageInfo.h"
#include "game/play/CBullet.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Follow_Camera.h"
#include "game/play/Game_Play.h"
#include "platform/core/Time.h"
#include "game/play/Stage_Rules.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Runs one play from its start to its result. Start_Game prepares data, slots and gun and switches
// the panel; when the overlay closes, Move_Camera glides in, sets PLAY and starts the clock of a
// timed stage. A resolved shot passes through Check_Game, the banner and Check_End_Game, which
// readies the next shot, offers a second chance or ends the play; CHeck_End_Time ends it when the
// clock runs out. play_live is true from Start_Game until the play is decided or left, and
// countdown_hold suspends clock and end check during the chance popup.
constexpr float CAMERA_GLIDE_SECONDS = 2.0f;
constexpr float CROSS_ON_SECONDS = 1.7f;
constexpr float TIME_STAGE_SECONDS = 30.0f;
constexpr float COUNTDOWN_STEP = 0.1f;
constexpr float BANNER_SLIDE_SECONDS = 0.2f;
constexpr float BANNER_HOLD_SECONDS = 2.0f;
// The banner waits at x = -1000, slides to 0, leaves to 1000 and is then put back to -1000.
constexpr float BANNER_OUT_X = 1000.0f;
constexpr float SCORE_SLIDER_SECONDS = 1.0f;
constexpr float BULLET_VIEW_SECONDS = 1.0f;
constexpr int EXTRA_BULLETS = 3;
constexpr float SPAWN_SCALE = 2.0f;
// Lets Set_Stage and Leave_Play stop the glide without holding its tween.
constexpr const char* CAMERA_TWEEN_ID = "camera";
// The sky behind every map (the palette's "sky").
constexpr glm::vec4 PLAY_SKY{0.486f, 0.784f, 1.0f, 1.0f};

void Show(eng::Node* a_pNode, bool a_bIsActive) {
  if (a_pNode != nullptr) a_pNode->SetActive(a_bIsActive);
}

template <typename T>
void Show(const eng::Handle<T>& a_oRef, bool a_bIsActive) {
  if (T* pItem = a_oRef.Get()) pItem->GetNode()->SetActive(a_bIsActive);
}

void Set_Text(const eng::Handle<eng::Text>& a_oText, std::string a_oValue) {
  if (eng::Text* pText = a_oText.Get()) pText->SetText(std::move(a_oValue));
}

// Works as a pair with Keep: the rules change a copy of the three counters, and the members stay
// as they were until Keep writes it back.
stage_rules::Bullets Bullets_Of(const SubMainSceneManager& a_oMain) {
  return {a_oMain.m_stage_bullet, a_oMain.action_bullet, a_oMain.shotgun_bullet};
}

void Keep(SubMainSceneManager& a_oMain, const stage_rules::Bullets& a_stBullets) {
  a_oMain.m_stage_bullet = a_stBullets.pool;
  a_oMain.action_bullet = a_stBullets.loaded;
  a_oMain.shotgun_bullet = a_stBullets.load_size;
}

}  // namespace

// ---- start, retry, home ------------------------------------------------------

void SubMainSceneManager::Start_Game(int m_stage) {
  // A life is required here but not taken. Both refusals come before Leave_Play, so a refused
  // start leaves the current state untouched.
  if (DataManager::Game_Data.life <= 0) return;
  if (DataManager::Find_Stage(m_stage) == nullptr) {
    eng::LogError("Start_Game: the stage list has no stage " + std::to_string(m_stage));
    return;
  }
  Leave_Play();
  play_results.clear();
  is_conti = false;
  Stage_Anim = false;

  // Kept in has_Buf and _Buf because Set_Game_Gun_Slot reads the lent gun from there; it has to be
  // taken before the slots are filled.
  auto oBuf = stage_rules::Take_Rule_Buf(DataManager::Game_Data, m_stage);
  has_Buf = oBuf.has_value();
  _Buf = oBuf.value_or(Rule_Buf{});

  my_stage = m_stage;
  Set_Game_Stat(EGameStat::LOAD);
  if (Follow_Camera* pCamera = Bullet_Camera.Get()) {
    pCamera->target.Reset();
    pCamera->GetNode()->SetActive(false);
    pCamera->GetNode()->SetPosition(glm::vec3(0.0f));
  }

  // Order matters: this sets map_egun, by which the slots and the starting gun are chosen, and the
  // bullet pool that Change_Player then passes through Change_Gun.
  Set_Stage_Data();
  Set_Game_Gun_Slot();
  const Game_Data& stData = DataManager::Game_Data;
  Change_Player(map_egun, map_egun == EGun::SNIPER ? stData.my_sniper : stData.my_shotgun, false);
  // A lent gun replaces the saved one just put in hand; passing false keeps it out of the saved
  // choice.
  if (auto oLent = stage_rules::Lent_Gun_Of(oBuf)) Change_Player(oLent->eGun, oLent->num, false);
  // Set after Leave_Play, which clears it, and before the panel switch, whose later camera glide
  // enters PLAY only in a live play.
  play_live = true;
  Changer_Panel(EPanel::GAME, true);
}

// Goes through the whole start again, the life test included, so without a life left the retry
// does nothing.
void SubMainSceneManager::Retry_Game() { Start_Game(my_stage); }

void SubMainSceneManager::Back_Main() {
  // Comes first, so nothing scheduled by the play can fire on the map.
  Leave_Play();
  Cross_OnOff(false);
  Set_Gift();
  Set_Game_Stat(EGameStat::LOAD);
  Refresh_Stage_Cells();
  Changer_Panel(EPanel::MAIN, true);
}

void SubMainSceneManager::Leave_Play() {
  play_live = false;
  // A hold left from a chance popup would keep the next play's clock standing.
  countdown_hold = false;
  Stop_Countdown();
  play_timers.Cancel_All();
  score_slider.Kill(false);
  eng::KillTweens(CAMERA_TWEEN_ID);
  // Its slide may have been cut off anywhere, so the banner is put back where the next slide
  // begins.
  if (eng::Node* pBanner = obj_game_score.Get()) pBanner->SetLocalPosition({-BANNER_OUT_X, 0.0f, 0.0f});
  // A bullet still in flight belongs to the play it was fired in: left alive it
  // would report its shot into the next play.
  if (eng::Node* pRoot = SubNode(ENodeRef::OBJ_ROOT))
    for (CBullet* pBullet : pRoot->GetComponentsInChildren<CBullet>(true))
      GetNode()->GetWorld()->Destroy(pBullet->GetNode());
}

// Ends the play but, unlike Leave_Play, leaves the score slider moving and bullets flying; a shot
// that lands afterwards is ignored because Check_Game tests play_live.
void SubMainSceneManager::Decide_Play() {
  play_live = false;
  countdown_hold = false;
  Stop_Countdown();
  play_timers.Cancel_All();
}

// Delays go through play_timers, so that Decide_Play and Leave_Play can cancel them together.
void SubMainSceneManager::Play_After(float a_fSeconds, std::function<void()> a_oCallback) {
  play_timers.After(eng::Handle<eng::Object>(this), a_fSeconds, std::move(a_oCallback));
}

void SubMainSceneManager::Set_Game_Stat(EGameStat eGame) {
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->eGame = eGame;
}

// ---- stage layout ------------------------------------------------------------

const Stage_Data* SubMainSceneManager::Current_Stage() const { return DataManager::Find_Stage(my_stage); }

// Takes its values from the stage named by my_stage, so that has to be set first; an unknown stage
// leaves the old values in place.
void SubMainSceneManager::Set_Stage_Data() {
  const Stage_Data* pStage = Current_Stage();
  if (pStage == nullptr) return;
  m_stage_bullet = pStage->bullet;
  m_stage_score = static_cast<float>(pStage->score);
  map_egun = pStage->eGun;
  map_emode = pStage->mode;
  // Both parts of the score are cleared, since Check_Game adds Add_Score to each shot.
  m_score = 0;
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Add_Score = 0;
  for (const auto& oStar : li_img_stars) Show(oStar, false);
  // A new play's slider starts empty, not where the last play left it.
  if (eng::Slider* pSlider = slider_game_stat.Get()) pSlider->SetValue(0.0f);
  // The counter's icon: a cartridge on a sniper stage, a shell on a shotgun stage.
  if (eng::Text* pCounter = txt_game_bullet.Get())
    if (eng::Node* pPanel = pCounter->GetNode()->GetParent())
      if (eng::Node* pIcon = pPanel->FindInSubtree("img_bullet"))
        if (auto* pImage = pIcon->GetComponent<eng::Image>())
          pImage->SetSprite(map_egun == EGun::SNIPER ? "Sprites/UI/Icons/UI_Icon_Bullet"
                                                     : "Sprites/UI/Icons/UI_Icon_Shell");
  // These four read the gun kind, mode, bullets and scores set above, so they come last.
  Set_Stage_Bullet_Txt();
  Set_Stage_Score_Txt();
  Set_Stage_Score_Slider();
  Set_Stage_time();
}

void SubMainSceneManager::Set_Stage() {
  // A glide still running would pull the camera away from the start position that Spawn_Obj gives
  // it.
  eng::KillTweens(CAMERA_TWEEN_ID);
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Ready();
  Spawn_Obj();
}

std::vector<eng::Node*> SubMainSceneManager::Spawn_Points() const {
  // A map template carries its own spawn points below its "obj_pos"; the
  // scene's shared points are the fallback.
  std::vector<eng::Node*> oPoints;
  const Stage_Data* pStage = Current_Stage();
  if (pStage != nullptr && pStage->map >= 0 && pStage->map < static_cast<int>(obj_map_model.size())) {
    if (eng::Node* pMap = obj_map_model[pStage->map].Get()) {
      if (eng::Node* pPos = pMap->FindInSubtree("obj_pos")) {
        // Lists the whole subtree with each parent before its children. Children are pushed in
        // reverse so that the first one is popped first: A with child A1, followed by B, gives A,
        // A1, B. Spawn uses info.pos as an index into this list, so reordering the nodes moves the
        // targets.
        std::vector<eng::Node*> oStack;
        for (auto it = pPos->Children().rbegin(); it != pPos->Children().rend(); ++it) oStack.push_back(it->get());
        while (!oStack.empty()) {
          eng::Node* pNode = oStack.back();
          oStack.pop_back();
          oPoints.push_back(pNode);
          for (auto it = pNode->Children().rbegin(); it != pNode->Children().rend(); ++it) oStack.push_back(it->get());
        }
        return oPoints;
      }
    }
  }
  // Empty handles stay in the list as null, so the later points keep their index; Spawn tests for
  // them.
  for (const auto& oPoint : obj_pos) oPoints.push_back(oPoint.Get());
  return oPoints;
}

void SubMainSceneManager::Spawn_Obj() {
  eng::World* pWorld = GetNode()->GetWorld();
  // The targets of the last play go first, otherwise a retry would add a second set.
  for (auto& oSpawn : spawns)
    if (eng::Node* pNode = oSpawn.Get()) pWorld->Destroy(pNode);
  spawns.clear();

  const Stage_Data* pStage = Current_Stage();
  if (pStage == nullptr) return;
  for (const Spawn_Info& stInfo : pStage->spawn) Spawn(stInfo);

  // All maps are switched off before the stage's own goes on. An unknown map number therefore ends
  // with no map shown and the camera where it was.
  for (auto& oMap : obj_map_model) Show(oMap.Get(), false);
  if (pStage->map < 0 || pStage->map >= static_cast<int>(obj_map_model.size()) || !obj_map_model[pStage->map]) {
    eng::LogError("Spawn_Obj: stage " + std::to_string(my_stage) + " names map " + std::to_string(pStage->map) +
                  ", which the scene does not have");
    return;
  }
  eng::Node* pMap = obj_map_model[pStage->map].Get();
  pMap->SetActive(true);
  eng::Node* pStart = pMap->FindInSubtree("start_pos");
  if (eng::Camera* pCamera = SubMainCamera()) {
    pCamera->backgroundColor = PLAY_SKY;
    // The starting point of the glide; Move_Camera takes the camera from here to the origin.
    if (pStart != nullptr) pCamera->GetNode()->SetPosition(pStart->GetPosition());
  }
}

void SubMainSceneManager::Spawn(const Spawn_Info& info) {
  char oKey[32];
  // The number is padded to three digits: 7 gives obj_007.
  std::snprintf(oKey, sizeof(oKey), "obj_%03d", info.num);
  std::vector<eng::Node*> oPoints = Spawn_Points();
  if (info.pos < 0 || info.pos >= static_cast<int>(oPoints.size()) || oPoints[info.pos] == nullptr) {
    eng::LogError(std::string("Spawn: no spawn point ") + std::to_string(info.pos) + " for " + oKey);
    return;
  }
  auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(std::string("Prefabs/Target/") + oKey);
  if (!oTemplate) {
    eng::LogError(std::string("Spawn: no target template Prefabs/Target/") + oKey);
    return;
  }
  eng::Node* pCopy = oTemplate->Instantiate(*GetNode()->GetWorld(), SubNode(ENodeRef::OBJ_ROOT), false);
  if (pCopy == nullptr) return;
  pCopy->SetPosition(oPoints[info.pos]->GetPosition());
  pCopy->SetLocalScale(glm::vec3(SPAWN_SCALE));
  pCopy->SetActive(true);
  // Remembered so that the next Spawn_Obj can destroy it.
  spawns.emplace_back(pCopy);
}

// Two clocks start together: the crosshair comes on after 1.7 s, and at 2 s the glide ends and the
// stat becomes PLAY.
void SubMainSceneManager::Move_Camera() {
  Cross_OnOff(false);
  eng::Handle<SubMainSceneManager> oSelf(this);
  if (SubMainCamera() != nullptr) {
    eng::Tween oGlide = eng::TweenPosition(SubMainCamera()->GetNode(), glm::vec3(0.0f), CAMERA_GLIDE_SECONDS);
    oGlide.SetId(CAMERA_TWEEN_ID).OnComplete([oSelf] {
      SubMainSceneManager* pSelf = oSelf.Get();
      if (pSelf == nullptr || !pSelf->play_live) return;
      pSelf->Set_Game_Stat(EGameStat::PLAY);
      // The clock of a timed stage starts only now, so the overlay and the glide cost no play
      // time.
      if (pSelf->map_emode == EMode::TIME) pSelf->Start_Countdown();
    });
    // Tracked so that ending the play cancels the glide along with its completion step.
    play_timers.Track(oGlide);
  }
  Play_After(CROSS_ON_SECONDS, [oSelf] {
    if (SubMainSceneManager* pSelf = oSelf.Get()) pSelf->Cross_OnOff(true);
  });
}

// ---- counters ------------------------------------------------------------------

void SubMainSceneManager::Set_Stage_Bullet_Txt() {
  Set_Text(txt_game_bullet, stage_rules::Bullet_Text(map_egun, Bullets_Of(*this)));
}

void SubMainSceneManager::Change_Bullet() {
  stage_rules::Bullets stBullets = Bullets_Of(*this);
  // Spend works on the copy and reports whether a reload follows; the reload state is set only if
  // there is a Game_Play to carry it.
  bool bIsReload = stBullets.Spend(map_egun);
  Keep(*this, stBullets);
  if (bIsReload) {
    if (Game_Play* pPlay = Game_Play::instance.Get()) {
      if (pPlay->anim) pPlay->anim->SetBool("Reload", true);
      pPlay->isReload = true;
    }
  }
  Set_Stage_Bullet_Txt();
}

// The way on from the second-chance popup: the bullets are in place before the hold is lifted, so
// an end check that runs again finds them.
void SubMainSceneManager::Add_Bullet() {
  stage_rules::Bullets stBullets = Bullets_Of(*this);
  stBullets.Add(map_egun, EXTRA_BULLETS);
  Keep(*this, stBullets);
  Set_Stage_Bullet_Txt();
  countdown_hold = false;
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Reset();
}

float SubMainSceneManager::score_percent() const { return stage_rules::Score_Percent(m_score, m_stage_score); }

void SubMainSceneManager::Set_Stage_Score_Txt() {
  Set_Text(txt_game_stat_score, stage_rules::Score_Text(m_score, m_stage_score));
}

void SubMainSceneManager::Set_Stage_Score_Slider() {
  eng::Slider* pSlider = slider_game_stat.Get();
  if (pSlider == nullptr) return;
  // One tween at a time writes the slider. The new one starts from the value now shown, so quick
  // shots carry the bar on without a jump.
  score_slider.Kill(false);
  eng::Handle<SubMainSceneManager> oSelf(this);
  eng::Handle<eng::Slider> oSlider(pSlider);
  float fTo = score_percent();
  score_slider = eng::TweenFloat([oSlider] { return oSlider ? oSlider->GetValue() : 0.0f; },
                                 [oSelf, oSlider](const float& a_fValue) {
                                   SubMainSceneManager* pSelf = oSelf.Get();
                                   if (pSelf == nullptr || !oSlider) return;
                                   oSlider->SetValue(a_fValue);
                                   // The stars follow the moving bar and not the score itself: a
                                   // bar heading for 0.85 lights the first at 0.5, the second at
                                   // 0.8 and leaves the third dark. The loop stops at the shorter
                                   // of the star list and the three marks.
                                   const float aThresholds[] = {0.5f, 0.8f, 1.0f};
                                   for (std::size_t i = 0; i < pSelf->li_img_stars.size() && i < 3; ++i)
                                     Show(pSelf->li_img_stars[i], a_fValue >= aThresholds[i]);
                                 },
                                 fTo, SCORE_SLIDER_SECONDS);
  score_slider.SetTarget(eng::Handle<eng::Object>(pSlider));
}

// ---- time --------------------------------------------------------------------

void SubMainSceneManager::Set_Stage_time() {
  if (map_emode == EMode::TIME) {
    game_time = TIME_STAGE_SECONDS;
    // The maximum is raised before the value is set, so that the full 30 seconds lie inside the
    // slider's range.
    if (eng::Slider* pSlider = slider_game_time.Get()) pSlider->SetMaxValue(TIME_STAGE_SECONDS);
    Set_Slider_Time();
    Show(obj_game_time.Get(), true);
  } else {
    Show(obj_game_time.Get(), false);
  }
}

void SubMainSceneManager::Set_Slider_Time() {
  if (eng::Slider* pSlider = slider_game_time.Get()) pSlider->SetValue(game_time);
  Set_Text(txt_game_time, stage_rules::Time_Text(game_time));
}

void SubMainSceneManager::Start_Countdown() {
  // Two routines at once would both take steps from game_time and run the clock at double speed.
  Stop_Countdown();
  timer_routine = StartRoutine(Co_Timer());
}

void SubMainSceneManager::Stop_Countdown() {
  if (timer_routine != 0) StopRoutine(timer_routine);
  // Zero means that no countdown is running.
  timer_routine = 0;
}

eng::Routine SubMainSceneManager::Co_Timer() {
  // Steps of 0.1 s of game time. A step that ends inside a frame hands the
  // rest of that frame to the next step, so the clock keeps to game time
  // whatever the frame length (waiting 0.1 s afresh each step would lose up
  // to a frame per step: 30 s would last about 32 s at 60 fps).
  float fCarry = 0.0f;
  bool bOver = false;
  while (!bOver) {
    co_await eng::NextFrame();
    fCarry += eng::Time::Instance().DeltaTime();
    // The small tolerance lets a carry that rounding left just below 0.1 count as a full step. A
    // frame of 0.25 s makes two steps and carries 0.05 s over.
    while (!bOver && fCarry >= COUNTDOWN_STEP - 1e-5f) {
      fCarry -= COUNTDOWN_STEP;
      const Game_Play* pPlay = Game_Play::instance.Get();
      // The step is already taken off the carry, so paused or held time is used up here and does
      // not run off in one go when the clock resumes.
      if ((pPlay != nullptr && pPlay->eGame == EGameStat::PAUSE) || countdown_hold) continue;
      game_time -= COUNTDOWN_STEP;
      Set_Slider_Time();
      bOver = game_time <= 0.0f;
    }
  }
  // Cleared before the end check, because Decide_Play calls Stop_Countdown, which would otherwise
  // stop the routine that is still executing this call.
  timer_routine = 0;
  CHeck_End_Time();
}

void SubMainSceneManager::CHeck_End_Time() {
  // Together with Decide_Play this lets a play be decided once: whichever of clock and shot comes
  // first closes it to the other.
  if (!play_live) return;
  Decide_Play();
  stage_rules::EEnd eEnd = stage_rules::Decide_Time_End(m_score, m_stage_score);
  play_results.push_back(eEnd);
  if (eEnd == stage_rules::EEnd::FAIL) {
    Open_Popup_Game_Fail();
  } else {
    Open_Popup_Game_Result();
  }
}

// ---- a resolved shot -------------------------------------------------------------

void SubMainSceneManager::Check_Game(int score) {
  // A shot that resolves after the play was decided or left adds nothing and shows no banner.
  if (!play_live) return;
  const Game_Play* pPlay = Game_Play::instance.Get();
  // Move_Score adds the same Add_Score again for the banner, so both show one figure: a score of
  // 50 with an Add_Score of 20 raises m_score by 70 and gives a banner for 70.
  m_score += score + (pPlay != nullptr ? pPlay->Add_Score : 0);
  Set_Stage_Score_Txt();
  Set_Stage_Score_Slider();
  Move_Score(score);
}

// The slide in and the hold start together, so the banner rests for about 1.8 s; with the slide
// out, the end check comes about 2.2 s after the shot.
void SubMainSceneManager::Move_Score(int score) {
  const Game_Play* pPlay = Game_Play::instance.Get();
  stage_rules::Banner stBanner = stage_rules::Banner_Of(score + (pPlay != nullptr ? pPlay->Add_Score : 0));
  Set_Text(txt_game_score, stBanner.text);
  Play_FX(stBanner.sound);

  eng::Handle<SubMainSceneManager> oSelf(this);
  eng::Node* pBanner = obj_game_score.Get();
  if (pBanner != nullptr) play_timers.Track(eng::TweenLocalPositionX(pBanner, 0.0f, BANNER_SLIDE_SECONDS));
  Play_After(BANNER_HOLD_SECONDS, [oSelf] {
    SubMainSceneManager* pSelf = oSelf.Get();
    if (pSelf == nullptr) return;
    eng::Node* pNode = pSelf->obj_game_score.Get();
    // Without a banner node the end check is called directly, because otherwise no step would
    // carry the play on after the shot.
    if (pNode == nullptr) {
      pSelf->Check_End_Game();
      return;
    }
    eng::Tween oOut = eng::TweenLocalPositionX(pNode, BANNER_OUT_X, BANNER_SLIDE_SECONDS);
    oOut.OnComplete([oSelf] {
      SubMainSceneManager* pInner = oSelf.Get();
      if (pInner == nullptr) return;
      // Returned to the left while out of sight, so the next banner enters from the same side.
      if (eng::Node* pAt = pInner->obj_game_score.Get()) pAt->SetLocalPosition({-BANNER_OUT_X, 0.0f, 0.0f});
      pInner->Check_End_Game();
    });
    // The end check hangs on this tween, so it must be cancelled with the play as well.
    pSelf->play_timers.Track(oOut);
  });
}

void SubMainSceneManager::Check_End_Game() {
  // While the second-chance popup waits for the player, a late end check (a
  // shot's own, after the play was already decided out of bullets) decides
  // nothing: it would open a second popup over the first.
  if (!play_live || countdown_hold) return;
  stage_rules::EEnd eEnd =
      stage_rules::Decide_Shot_End(m_score, m_stage_score, action_bullet, m_stage_bullet, is_conti);
  // NEXT_SHOT is no outcome and is not recorded. A play that gets a second chance can hold two
  // entries, CHANCE and then its final result.
  if (eEnd != stage_rules::EEnd::NEXT_SHOT) play_results.push_back(eEnd);
  switch (eEnd) {
    case stage_rules::EEnd::NEXT_SHOT:
      if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Reset();
      End_Target();
      break;
    // Decide_Play is not called here: play_live stays true so that the play can go on after
    // Add_Bullet.
    case stage_rules::EEnd::CHANCE:
      // The countdown waits while the player decides; extra bullets resume it.
      countdown_hold = true;
      Open_Popup_Game_Chance();
      break;
    case stage_rules::EEnd::FAIL:
      // Closing the play before the popup opens keeps the clock and the waiting steps from running
      // behind it.
      Decide_Play();
      Open_Popup_Game_Fail();
      break;
    case stage_rules::EEnd::SUCCESS:
      Decide_Play();
      Open_Popup_Game_Result();
      break;
  }
}

// ---- bullet camera -----------------------------------------------------------------

void SubMainSceneManager::Set_Target(eng::Node* bullet) {
  // The chase view belongs to sniper stages; on others the call changes nothing.
  if (map_egun != EGun::SNIPER) return;
  Follow_Camera* pCamera = Bullet_Camera.Get();
  if (pCamera == nullptr) return;
  pCamera->target = eng::Handle<eng::Node>(bullet);
  // Drawn over the main view, it clears to the same sky.
  if (eng::Camera* pChase = pCamera->GetNode()->GetComponent<eng::Camera>())
    if (SubMainCamera() != nullptr) pChase->backgroundColor = SubMainCamera()->backgroundColor;
  // Init runs with the target already set, and the node goes active after it, so the view first
  // appears in its prepared state.
  pCamera->Init();
  pCamera->GetNode()->SetActive(true);
}

void SubMainSceneManager::End_Target() {
  // The camera lets go of the bullet at once, but its view stays for another second before it is
  // hidden and moved back to the origin.
  if (Follow_Camera* pCamera = Bullet_Camera.Get()) pCamera->target.Reset();
  eng::Handle<SubMainSceneManager> oSelf(this);
  // Scheduled through the play's timers, so leaving the play also drops the crosshair and the
  // Play_On call below.
  Play_After(BULLET_VIEW_SECONDS, [oSelf] {
    SubMainSceneManager* pSelf = oSelf.Get();
    if (pSelf == nullptr) return;
    if (Follow_Camera* pCamera = pSelf->Bullet_Camera.Get()) {
      pCamera->GetNode()->SetActive(false);
      pCamera->GetNode()->SetPosition(glm::vec3(0.0f));
    }
    pSelf->Cross_OnOff(true);
    // A shot fired meanwhile (shotgun stages go on at once) keeps its state.
    if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Play_On();
  });
}

void SubMainSceneManager::Hit_Bullet() {
  if (Follow_Camera* pCamera = Bullet_Camera.Get()) pCamera->Hit_Bullet();
}

void SubMainSceneManager::Hit_Object() {
  if (Follow_Camera* pCamera = Bullet_Camera.Get()) pCamera->Hit_Object();
}

// ---- clears and the advertisement after a win ----------------------------------------

void SubMainSceneManager::Save_Clear(int _star, bool _crown) {
  // Leaves word for Check_Stage_Aime, which plays the coin burst when the map is uncovered;
  // Start_Game clears it again.
  Stage_Anim = true;
  stage_rules::Save_Clear(DataManager::Game_Data, my_stage, _star, _crown);
  DataManager::Save_Game_Data();
}

bool SubMainSceneManager::Count_Win_For_Ads() {
  // Wins during the waiting time, or with these ads switched off, return before ads_count changes,
  // so they do not count towards the next one.
  if (!CAdsManager::Inst().IsEnableFullscreenAds || m_ads_time > 0.0f) return false;
  Game_Data& stData = DataManager::Game_Data;
  // The third counted win shows one: the count goes from 0 to 1 to 2, and the win that finds 2
  // shows it and starts again at 0.
  bool bIsShow = stData.ads_count >= 2;
  if (bIsShow) {
    // A callback, when set, takes the place of the ads manager's call; the count and the waiting
    // time are handled the same way.
    if (Show_Fullscreen_Ads) {
      Show_Fullscreen_Ads();
    } else {
      CAdsManager::Inst().ShowFullscreenAds(EAdsType::ADMOB, nullptr, nullptr);
    }
    stData.ads_count = 0;
    // Co_Login takes one off each second, which makes this a wait of about 30 seconds.
    m_ads_time = 30.0f;
  } else {
    stData.ads_count += 1;
  }
  DataManager::Save_Game_Data();
  return bIsShow;
}

// ---- view -----------------------------------------------------------------------

void SubMainSceneManager::Cross_OnOff(bool isOn) {
  bool bIsSniper = map_egun == EGun::SNIPER;
  // Both sights are set on each call, so after a change of gun kind the other kind's sight does
  // not stay on.
  Show(obj_game_cross, bIsSniper && isOn);
  Show(obj_game_shotgun, !bIsSniper && isOn);
}

void SubMainSceneManager::Scope_On() {
  // With a scope the overlay takes the place of the player model; without one the model stays and
  // only the view narrows.
  Show(obj_scope, scope);
  Show(obj_player.Get(), !scope);
  // Whole-number arithmetic on zoom x 100: a zoom of 150 gives 104 - 78 = 26 degrees.
  if (SubMainCamera() != nullptr) SubMainCamera()->fieldOfView = static_cast<float>(104 - (zoom * 104) / 200);
}

void SubMainSceneManager::Scope_Off() {
  // 104 is the result of the formula in Scope_On for a zoom of 0, the view without magnification.
  if (SubMainCamera() != nullptr) SubMainCamera()->fieldOfView = 104.0f;
  Show(obj_scope, false);
  Show(obj_player.Get(), true);
}

void SubMainSceneManager::Refresh_Stage_Cells() {
  // The stage just played and the one after it are redrawn; after the last stage there is no next
  // cell, and it is skipped.
  for (int nStage : {my_stage, my_stage + 1})
    if (CStageInfo* pCell = Find_Stage_Info(nStage)) pCell->Set_Info();
}
