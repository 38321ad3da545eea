#include "app/game/BalanceBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "framework/shell/popup/CPopup.h"
#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Breakable.h"
#include "game/play/Game_Play.h"
#include "game/play/Stage_Rules.h"
#include "game/play/Target_Score.h"
#include "game/play/destruction.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/PathMover.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace app {
namespace {

constexpr float AIM_TOLERANCE_DEG = 0.01f;
// A play is given up (and reported) when it has not decided after this long:
// far beyond what its bullets need (the loading overlay and glide, then per
// shot the raise, the steering, the flight, the banner and the bullet view).
constexpr float PLAY_LIMIT_BASE_SECONDS = 20.0f;
constexpr float PLAY_LIMIT_PER_BULLET_SECONDS = 12.0f;
// Steering that has not settled on its aim after this long fires as it is.
constexpr float STEER_LIMIT_SECONDS = 3.0f;
constexpr float START_LIMIT_SECONDS = 30.0f;
// Frames a moving target moves between the bot's look and the shot's freeze.
constexpr float LEAD_FRAMES = 1.0f;
constexpr float SETTLE_SECONDS = 1.0f;

struct Row {
  int stage = 0;
  EGun gun = EGun::SNIPER;
  EMode mode = EMode::NORMAL;
  int goal = 0;
  int bullets = 0;
  int best = 0;          // the best score of all its plays
  int stars_perfect = 0;
  int shots_perfect = 0;
  int stars_noisy = 0;   // summed over the noisy plays
  int shots_noisy = 0;
};

float Signed(float a_fDeg) {
  while (a_fDeg > 180.0f) a_fDeg -= 360.0f;
  while (a_fDeg <= -180.0f) a_fDeg += 360.0f;
  return a_fDeg;
}

// The view angles (pitch, yaw; degrees, -180..180) that look along `a_stDir`.
glm::vec2 Angles_To(const glm::vec3& a_stDir) {
  const glm::vec3 d = glm::normalize(a_stDir);
  const float fYaw = glm::degrees(std::atan2(d.x, d.z));
  const float fPitch = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  // Pick the pitch sign the node's own angle convention uses.
  const glm::vec3 stUp = eng::QuatFromEuler({fPitch, fYaw, 0.0f}) * glm::vec3(0, 0, 1);
  const glm::vec3 stDown = eng::QuatFromEuler({-fPitch, fYaw, 0.0f}) * glm::vec3(0, 0, 1);
  return {glm::dot(stUp, d) > glm::dot(stDown, d) ? fPitch : -fPitch, fYaw};
}

class Bot {
 public:
  Bot(eng::World& a_oWorld, const BotOptions& a_stOptions) : m_oWorld(a_oWorld), m_stOptions(a_stOptions) {
    m_nStage = a_stOptions.first;
  }

  void Frame(eng::Host& a_oHost) {
    m_fClock += eng::Time::Instance().UnscaledDeltaTime();
    SubMainSceneManager* pMain = SubMainSceneManager::instance;
    Game_Play* pPlay = Game_Play::instance.Get();
    if (pMain == nullptr || pPlay == nullptr) {
      if (m_fClock > START_LIMIT_SECONDS) Finish(a_oHost, 1, "the main scene never came up");
      return;
    }
    switch (m_eState) {
      case EState::START: Start(a_oHost, *pMain); break;
      case EState::IDLE: Idle(*pMain, *pPlay); break;
      case EState::RAISE: Raise(*pMain, *pPlay); break;
      case EState::STEER: Steer(*pMain, *pPlay); break;
      case EState::WAIT: Wait(*pMain, *pPlay); break;
    }
  }

 private:
  enum class EState { START, IDLE, RAISE, STEER, WAIT };

  void Start(eng::Host& a_oHost, SubMainSceneManager& a_oMain) {
    if (m_fClock < SETTLE_SECONDS) return;  // the main scene finishes coming up
    while (m_nStage <= m_stOptions.last && DataManager::Find_Stage(m_nStage) == nullptr) ++m_nStage;
    if (m_nStage > m_stOptions.last) {
      Finish(a_oHost, m_nGivenUp == 0 ? 0 : 1, "some plays did not decide (see above)");
      return;
    }
    const Stage_Data* pStage = DataManager::Find_Stage(m_nStage);
    if (m_nPass == 0 && !m_bIsRetry) {
      Row stRow;
      stRow.stage = m_nStage;
      stRow.gun = pStage->eGun;
      stRow.mode = pStage->mode;
      stRow.goal = pStage->score;
      stRow.bullets = pStage->bullet;
      m_oRows.push_back(stRow);
    }
    Close_Popups();
    m_oRng.seed(m_stOptions.seed * 1000003ULL + static_cast<unsigned long long>(m_nStage) * 101ULL +
                static_cast<unsigned long long>(m_nPass));
    DataManager::Game_Data.life = 5;
    a_oMain.Start_Game(m_nStage);
    m_nShots = 0;
    m_fPlayStart = m_fClock;
    m_fPlayLimit = PLAY_LIMIT_BASE_SECONDS + PLAY_LIMIT_PER_BULLET_SECONDS * static_cast<float>(pStage->bullet);
    m_bIsPlaying = false;
    m_eState = EState::IDLE;
  }

  // The play is decided (a result, a fail or the offer of a second chance, which
  // the bot declines), or it ran too long.
  bool Decided(const SubMainSceneManager& a_oMain) const {
    return !a_oMain.Play_Results().empty() || !a_oMain.Is_Play_Live() || Timed_Out();
  }

  bool Timed_Out() const { return m_fClock - m_fPlayStart > m_fPlayLimit; }

  void End_Play(const SubMainSceneManager& a_oMain) {
    // A start that never reached play (the panel was still changing) is tried again.
    if (!m_bIsPlaying && ++m_nRetries <= 3) {
      m_eState = EState::START;
      m_bIsRetry = true;
      return;
    }
    if (a_oMain.Play_Results().empty() && a_oMain.Is_Play_Live()) {
      ++m_nGivenUp;
      std::fprintf(stderr, "longshot: bot: stage %d (%s aim) did not decide within %.0f s (%d shots)\n", m_nStage,
                   m_nPass == 0 ? "perfect" : "noisy", m_fPlayLimit, m_nShots);
    }
    m_nRetries = 0;
    m_bIsRetry = false;
    Row& stRow = m_oRows.back();
    const int nStars = stage_rules::Stars_Of(stage_rules::Score_Percent(a_oMain.m_score, a_oMain.m_stage_score));
    stRow.best = std::max(stRow.best, a_oMain.m_score);
    if (m_nPass == 0) {
      stRow.stars_perfect = nStars;
      stRow.shots_perfect = m_nShots;
    } else {
      stRow.stars_noisy += nStars;
      stRow.shots_noisy += m_nShots;
    }
    if (++m_nPass > m_stOptions.noisyRuns) {
      m_nPass = 0;
      ++m_nStage;
    }
    m_eState = EState::START;
  }

  void Idle(SubMainSceneManager& a_oMain, Game_Play& a_oPlay) {
    if (Decided(a_oMain)) {
      End_Play(a_oMain);
      return;
    }
    if (a_oPlay.eGame != EGameStat::PLAY || a_oPlay.isShot || a_oPlay.isReload || a_oPlay.isAim) return;
    m_bIsPlaying = true;
    m_stPointer = Centre();
    eng::Input::Instance().InjectPointerDown(m_stPointer);
    m_eState = EState::RAISE;
  }

  void Raise(SubMainSceneManager& a_oMain, Game_Play& a_oPlay) {
    if (Decided(a_oMain)) {
      End_Play(a_oMain);
      return;
    }
    if (!a_oPlay.isTouch) {  // the touch was not taken (over UI, reloading): try again
      eng::Input::Instance().InjectPointerUp(m_stPointer);
      m_eState = EState::IDLE;
      return;
    }
    if (!a_oPlay.isAim) return;
    const float fSigma = m_stOptions.aimNoise / std::sqrt(2.0f);
    std::normal_distribution<float> oNoise(0.0f, fSigma > 0.0f ? fSigma : 1.0f);
    m_stNoise = glm::vec2(0.0f);
    if (m_nPass >= 1 && fSigma > 0.0f) m_stNoise = glm::vec2(oNoise(m_oRng), oNoise(m_oRng));
    m_fSteerStart = m_fClock;
    m_oTracked.Reset();
    m_oGroup.clear();
    m_oChosen.Reset();
    m_eState = EState::STEER;
    Steer(a_oMain, a_oPlay);
  }

  void Steer(SubMainSceneManager& a_oMain, Game_Play& a_oPlay) {
    if (Decided(a_oMain)) {
      End_Play(a_oMain);
      return;
    }
    eng::Camera* pCamera = a_oMain.SubMainCamera();
    if (pCamera == nullptr || !a_oPlay.isTouch) {
      m_eState = EState::IDLE;
      return;
    }
    eng::Node* pView = pCamera->GetNode();
    const glm::vec3 stFrom = pView->GetPosition();
    // Where the chosen part is, and where it will be: a moving target is led by
    // its motion over the last frame. The shot leaves in the frame after this
    // call, so the view must point at the part's next position then, and the
    // steering of that frame aims one frame further on.
    eng::Node* pPart = nullptr;
    glm::vec3 stAt(0.0f);
    glm::vec2 stFireAt(0.0f), stSteerTo(0.0f);
    bool bIsFound = false;
    if (a_oMain.map_egun != EGun::SNIPER) {
      bIsFound = Group_Aim(a_oMain, *pView, pPart, stAt);
    } else if (m_nPass == 0) {
      bIsFound = Best_Aim(a_oMain, *pView, pPart, stAt);
    } else {
      if (!Is_Whole(m_oChosen.Get())) m_oChosen = eng::Handle<eng::Node>(Likely_Aim(a_oMain, *pView));
      if ((pPart = m_oChosen.Get()) != nullptr) {
        stAt = Centre_Of(*pPart);
        bIsFound = true;
      }
    }
    if (bIsFound) {
      const glm::vec3 stStep = m_oTracked.Get() == pPart ? stAt - m_stTrackedAt : glm::vec3(0.0f);
      m_oTracked = eng::Handle<eng::Node>(pPart);
      m_stTrackedAt = stAt;
      stFireAt = Angles_To(stAt + stStep * LEAD_FRAMES - stFrom);
      stSteerTo = Angles_To(stAt + stStep * (LEAD_FRAMES + 1.0f) - stFrom);
    } else {
      m_oTracked.Reset();
    }
    const glm::vec2 stLimit(Game_Play::STEER_MAX);
    stFireAt = glm::clamp(stFireAt + m_stNoise, -stLimit, stLimit);
    stSteerTo = glm::clamp(stSteerTo + m_stNoise, -stLimit, stLimit);
    const glm::vec3 stNow = pView->GetEulerAngles();
    const glm::vec2 stCurrent(Signed(stNow.x), Signed(stNow.y));
    const glm::vec2 stOff = stFireAt - stCurrent;
    const glm::vec2 stStart(a_oPlay.start_pos.x, a_oPlay.start_pos.y);
    if ((std::abs(stOff.x) <= AIM_TOLERANCE_DEG && std::abs(stOff.y) <= AIM_TOLERANCE_DEG) ||
        m_fClock - m_fSteerStart > STEER_LIMIT_SECONDS) {
      // Lifting at the touch-down point: that frame's steering turns nothing.
      m_stPointer = stStart;
      Fire();
      return;
    }
    const glm::vec2 stError = stSteerTo - stCurrent;
    const float fDt = eng::Time::Instance().DeltaTime() > 0.0f ? eng::Time::Instance().DeltaTime() : 1.0f / 30.0f;
    // The input step turns pitch by PITCH_RATE * (start.y - y) * dt and yaw by
    // YAW_RATE * (x - start.x) * dt: the offset that closes the error this frame.
    glm::vec2 stAim(stStart.x + stError.y / (Game_Play::YAW_RATE * fDt),
                    stStart.y - stError.x / (Game_Play::PITCH_RATE * fDt));
    const eng::AppFacts& stFacts = eng::AppFacts::Instance();
    stAim.x = std::clamp(stAim.x, 0.0f, static_cast<float>(stFacts.screenWidth - 1));
    stAim.y = std::clamp(stAim.y, 0.0f, static_cast<float>(stFacts.screenHeight - 1));
    m_stPointer = stAim;
    eng::Input::Instance().InjectPointerMove(m_stPointer);
  }

  void Fire() {
    eng::Input::Instance().InjectPointerUp(m_stPointer);
    ++m_nShots;
    m_eState = EState::WAIT;
  }

  void Wait(SubMainSceneManager& a_oMain, Game_Play& a_oPlay) {
    if (Decided(a_oMain)) {
      End_Play(a_oMain);
      return;
    }
    if (!a_oPlay.isShot && a_oPlay.eGame == EGameStat::PLAY) m_eState = EState::IDLE;
  }

  static glm::vec3 Centre_Of(const eng::Node& a_oPart) {
    const eng::Collider* pShape = a_oPart.GetComponent<eng::Collider>();
    return pShape != nullptr ? a_oPart.TransformPoint(pShape->GetCenter()) : a_oPart.GetPosition();
  }

  static bool Is_Whole(const eng::Node* a_pPart) {
    if (a_pPart == nullptr || a_pPart->IsDestroyRequested() || !a_pPart->IsActiveInHierarchy()) return false;
    const destruction* pCrush = a_pPart->GetComponent<destruction>();
    return pCrush == nullptr || !pCrush->IsCrushed();
  }

  // Shotgun: the shatterables one sweep should take, chosen when a shot begins
  // (the sweep from the view through each one's centre and through the middle
  // of each close pair, scored by the points it would break) and followed
  // while the view turns: `a_stAt` is the middle of the group as it stands now.
  bool Group_Aim(SubMainSceneManager& a_oMain, eng::Node& a_oView, eng::Node*& a_pFirst, glm::vec3& a_stAt) {
    bool bIsWhole = !m_oGroup.empty();
    for (const auto& oPart : m_oGroup) bIsWhole = bIsWhole && Is_Whole(oPart.Get());
    if (!bIsWhole) Choose_Group(a_oMain, a_oView);
    if (m_oGroup.empty()) return false;
    glm::vec3 stSum(0.0f);
    for (const auto& oPart : m_oGroup) stSum += Centre_Of(*oPart.Get());
    a_pFirst = m_oGroup.front().Get();
    a_stAt = stSum / static_cast<float>(m_oGroup.size());
    return true;
  }

  void Choose_Group(SubMainSceneManager& a_oMain, eng::Node& a_oView) {
    m_oGroup.clear();
    eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(&m_oWorld);
    Game_Play* pPlay = Game_Play::instance.Get();
    if (pPhysics == nullptr || pPlay == nullptr) return;
    std::vector<eng::Node*> oParts;
    for (const auto& oSpawn : a_oMain.spawns) {
      eng::Node* pRoot = oSpawn.Get();
      if (pRoot == nullptr || !pRoot->IsActiveInHierarchy()) continue;
      for (destruction* pPart : pRoot->GetComponentsInChildren<destruction>(false))
        if (Is_Whole(pPart->GetNode())) oParts.push_back(pPart->GetNode());
    }
    const float fRadius = pPlay->Range * Game_Play::Play_Scale();
    const float fLength = Game_Play::RAY_LENGTH * Game_Play::Play_Scale();
    const glm::vec3 stFrom = a_oView.GetPosition();
    const glm::vec3 stNow = a_oView.GetEulerAngles();
    const glm::vec2 stCurrent(Signed(stNow.x), Signed(stNow.y));
    int nBest = 0;
    float fBestTurn = 0.0f;
    auto Try = [&](std::vector<eng::Node*> a_oGroup) {
      glm::vec3 stAt(0.0f);
      for (eng::Node* pPart : a_oGroup) stAt += Centre_Of(*pPart);
      stAt /= static_cast<float>(a_oGroup.size());
      const glm::vec3 stDir = stAt - stFrom;
      if (glm::length(stDir) < 1e-4f) return;
      const glm::vec2 stAngles = Angles_To(stDir);
      if (std::abs(stAngles.x) > Game_Play::STEER_MAX || std::abs(stAngles.y) > Game_Play::STEER_MAX) return;
      std::vector<const eng::Node*> oBroken;
      int nValue = 0;
      for (const eng::RaycastHit& stHit : pPhysics->SphereCastAll(stFrom, fRadius, glm::normalize(stDir), fLength)) {
        const eng::Node* pNode = stHit.node.Get();
        const destruction* pCrush = pNode != nullptr ? pNode->GetComponent<destruction>() : nullptr;
        if (pCrush == nullptr || pCrush->IsCrushed() || std::find(oBroken.begin(), oBroken.end(), pNode) != oBroken.end())
          continue;
        oBroken.push_back(pNode);
        nValue += pCrush->score;
      }
      const float fTurn = glm::length(stAngles - stCurrent);
      if (nValue > nBest || (nValue == nBest && nValue > 0 && fTurn < fBestTurn)) {
        nBest = nValue;
        fBestTurn = fTurn;
        m_oGroup.clear();
        for (eng::Node* pPart : a_oGroup) m_oGroup.emplace_back(pPart);
      }
    };
    const float fPair = 2.0f * fRadius + 1.0f;  // centres this close may share a sweep
    for (std::size_t i = 0; i < oParts.size(); ++i) {
      Try({oParts[i]});
      for (std::size_t j = i + 1; j < oParts.size(); ++j)
        if (glm::length(Centre_Of(*oParts[i]) - Centre_Of(*oParts[j])) <= fPair) Try({oParts[i], oParts[j]});
    }
  }

  // The sniper's aim with an unsteady hand: the part whose centre promises the
  // most points when the shot lands anywhere around it as the aim error
  // scatters it (rays on a grid of offsets, weighted by the error's spread).
  eng::Node* Likely_Aim(SubMainSceneManager& a_oMain, eng::Node& a_oView) const {
    eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(&m_oWorld);
    if (pPhysics == nullptr) return nullptr;
    const float fSigma = std::max(m_stOptions.aimNoise / std::sqrt(2.0f), 0.01f);
    const glm::vec3 stFrom = a_oView.GetPosition();
    eng::Node* pBest = nullptr;
    float fBest = 0.0f;
    for (const auto& oSpawn : a_oMain.spawns) {
      eng::Node* pRoot = oSpawn.Get();
      if (pRoot == nullptr || !pRoot->IsActiveInHierarchy()) continue;
      std::vector<eng::Node*> oParts;
      for (Target_Score* pPart : pRoot->GetComponentsInChildren<Target_Score>(false)) oParts.push_back(pPart->GetNode());
      for (destruction* pPart : pRoot->GetComponentsInChildren<destruction>(false))
        if (Is_Whole(pPart->GetNode())) oParts.push_back(pPart->GetNode());
      for (eng::Node* pPart : oParts) {
        const glm::vec3 stDir = Centre_Of(*pPart) - stFrom;
        if (glm::length(stDir) < 1e-4f) continue;
        const glm::vec2 stAngles = Angles_To(stDir);
        if (std::abs(stAngles.x) > Game_Play::STEER_MAX || std::abs(stAngles.y) > Game_Play::STEER_MAX) continue;
        float fValue = 0.0f;
        for (int i = -2; i <= 2; ++i) {
          for (int j = -2; j <= 2; ++j) {
            const glm::vec2 stAt = glm::clamp(stAngles + glm::vec2(i, j) * fSigma, glm::vec2(-Game_Play::STEER_MAX),
                                              glm::vec2(Game_Play::STEER_MAX));
            const glm::vec3 stRay = eng::QuatFromEuler({stAt.x, stAt.y, 0.0f}) * glm::vec3(0, 0, 1);
            auto oHit = pPhysics->Raycast(stFrom, stRay, Game_Play::RAY_LENGTH * Game_Play::Play_Scale());
            const eng::Node* pHit = oHit ? oHit->node.Get() : nullptr;
            if (pHit == nullptr) continue;
            int nPoints = 0;
            if (const Target_Score* pScore = pHit->GetComponent<Target_Score>()) nPoints = pScore->m_score;
            if (const destruction* pCrush = pHit->GetComponent<destruction>()) nPoints = pCrush->score;
            fValue += static_cast<float>(nPoints) * std::exp(-0.5f * static_cast<float>(i * i + j * j));
          }
        }
        if (fValue > fBest) {
          fBest = fValue;
          pBest = pPart;
        }
      }
    }
    return pBest;
  }

  // The best-scoring part the view can reach (its collider's centre in
  // `a_stAt`): each part's centre is tried, and the first thing a ray there
  // strikes says what a shot there scores (a ring's outer part may cover an
  // inner one). Ties go to a target that stands still, then to the part
  // nearest the current view.
  bool Best_Aim(SubMainSceneManager& a_oMain, eng::Node& a_oView, eng::Node*& a_pPart, glm::vec3& a_stAt) const {
    eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(&m_oWorld);
    if (pPhysics == nullptr) return false;
    const bool bIsSniper = a_oMain.map_egun == EGun::SNIPER;
    const glm::vec3 stFrom = a_oView.GetPosition();
    const glm::vec3 stNow = a_oView.GetEulerAngles();
    const glm::vec2 stCurrent(Signed(stNow.x), Signed(stNow.y));
    int nBest = -1;
    float fBestTurn = 0.0f;
    bool bIsBestSteady = false;
    for (const auto& oSpawn : a_oMain.spawns) {
      eng::Node* pRoot = oSpawn.Get();
      if (pRoot == nullptr || !pRoot->IsActiveInHierarchy()) continue;
      const bool bIsSteady = pRoot->GetComponentsInChildren<eng::PathMover>(false).empty() &&
                             pRoot->GetComponentsInChildren<eng::ClipPlayer>(false).empty();
      std::vector<eng::Node*> oParts;
      if (bIsSniper) {
        for (Target_Score* pPart : pRoot->GetComponentsInChildren<Target_Score>(false)) oParts.push_back(pPart->GetNode());
      }
      for (destruction* pPart : pRoot->GetComponentsInChildren<destruction>(false)) oParts.push_back(pPart->GetNode());
      for (Breakable* pPart : pRoot->GetComponentsInChildren<Breakable>(false))
        if (pPart->score > 0) oParts.push_back(pPart->GetNode());
      for (eng::Node* pPart : oParts) {
        const eng::Collider* pShape = pPart->GetComponent<eng::Collider>();
        const glm::vec3 stAt = pShape != nullptr ? pPart->TransformPoint(pShape->GetCenter()) : pPart->GetPosition();
        const glm::vec3 stDir = stAt - stFrom;
        if (glm::length(stDir) < 1e-4f) continue;
        const glm::vec2 stAngles = Angles_To(stDir);
        if (std::abs(stAngles.x) > Game_Play::STEER_MAX || std::abs(stAngles.y) > Game_Play::STEER_MAX) continue;
        auto oHit = pPhysics->Raycast(stFrom, glm::normalize(stDir), Game_Play::RAY_LENGTH * Game_Play::Play_Scale());
        eng::Node* pHit = oHit ? oHit->node.Get() : nullptr;
        if (pHit == nullptr) continue;
        int nValue = -1;
        if (const Target_Score* pScore = pHit->GetComponent<Target_Score>()) nValue = bIsSniper ? pScore->m_score : -1;
        if (const Breakable* pBreak = pHit->GetComponent<Breakable>()) nValue = std::max(nValue, pBreak->score);
        if (const destruction* pCrush = pHit->GetComponent<destruction>()) nValue = std::max(nValue, pCrush->score);
        if (nValue < 0) continue;
        const float fTurn = glm::length(stAngles - stCurrent);
        const bool bIsBetter = nValue != nBest ? nValue > nBest
                               : bIsSteady != bIsBestSteady ? bIsSteady
                                                            : fTurn < fBestTurn;
        if (bIsBetter) {
          nBest = nValue;
          fBestTurn = fTurn;
          bIsBestSteady = bIsSteady;
          a_pPart = pPart;
          a_stAt = stAt;
        }
      }
    }
    return nBest >= 0;
  }

  static glm::vec2 Centre() {
    const eng::AppFacts& stFacts = eng::AppFacts::Instance();
    return {stFacts.screenWidth * 0.5f, stFacts.screenHeight * 0.5f};
  }

  void Close_Popups() {
    std::vector<CPopup*> oOpen;
    for (eng::Scene* pScene : m_oWorld.AllScenes())
      for (eng::Node* pRoot : pScene->GetRootNodes())
        for (CPopup* pPopup : pRoot->GetComponentsInChildren<CPopup>(false)) oOpen.push_back(pPopup);
    for (CPopup* pPopup : oOpen) pPopup->Close();
  }

  void Finish(eng::Host& a_oHost, int a_nCode, const char* a_pProblem) {
    if (m_bIsDone) return;
    m_bIsDone = true;
    if (a_nCode != 0) std::fprintf(stderr, "longshot: bot: %s\n", a_pProblem);
    Write_Report();
    a_oHost.RequestQuit(a_nCode);
  }

  void Write_Report() const {
    std::string oCsv = "stage,gun,mode,goal,bullets,best_score,stars_perfect,stars_noisy,shots_perfect,shots_noisy\n";
    char aNoise[32];
    std::snprintf(aNoise, sizeof(aNoise), "%.2f", m_stOptions.aimNoise);
    std::string oMd = std::string("| stage | gun | mode | goal | bullets | best | stars (perfect) | stars (") + aNoise +
                      "°, mean) | shots (perfect) | shots (noisy, mean) |\n|---|---|---|---|---|---|---|---|---|---|\n";
    const int nRuns = m_stOptions.noisyRuns;
    for (const Row& stRow : m_oRows) {
      const char* pGun = stRow.gun == EGun::SNIPER ? "sniper" : "shotgun";
      const char* pMode = stRow.mode == EMode::TIME ? "time" : "normal";
      // The noisy plays' means, with one decimal ("-" when there were none).
      char aStars[16] = "-", aShots[16] = "-";
      if (nRuns > 0) {
        std::snprintf(aStars, sizeof(aStars), "%.1f", static_cast<double>(stRow.stars_noisy) / nRuns);
        std::snprintf(aShots, sizeof(aShots), "%.1f", static_cast<double>(stRow.shots_noisy) / nRuns);
      }
      char aLine[256];
      std::snprintf(aLine, sizeof(aLine), "%d,%s,%s,%d,%d,%d,%d,%s,%d,%s\n", stRow.stage, pGun, pMode, stRow.goal,
                    stRow.bullets, stRow.best, stRow.stars_perfect, aStars, stRow.shots_perfect, aShots);
      oCsv += aLine;
      std::snprintf(aLine, sizeof(aLine), "| %d | %s | %s | %d | %d | %d | %d | %s | %d | %s |\n", stRow.stage, pGun,
                    pMode, stRow.goal, stRow.bullets, stRow.best, stRow.stars_perfect, aStars, stRow.shots_perfect,
                    aShots);
      oMd += aLine;
    }
    if (m_stOptions.report.empty()) {
      std::fputs(oCsv.c_str(), stdout);
      return;
    }
    for (const auto& [oPath, oText] : {std::pair{m_stOptions.report, oCsv}, std::pair{m_stOptions.report + ".md", oMd}}) {
      if (FILE* pFile = std::fopen(oPath.c_str(), "w")) {
        std::fputs(oText.c_str(), pFile);
        std::fclose(pFile);
      } else {
        std::fprintf(stderr, "longshot: bot: cannot write %s\n", oPath.c_str());
      }
    }
  }

  eng::World& m_oWorld;
  BotOptions m_stOptions;
  EState m_eState = EState::START;
  int m_nStage = 1;
  int m_nPass = 0;  // 0: perfect aim, 1 ... noisyRuns: with the aim error
  int m_nShots = 0;
  int m_nRetries = 0;
  bool m_bIsRetry = false;
  float m_fClock = 0.0f;
  float m_fPlayStart = 0.0f;
  float m_fPlayLimit = 0.0f;
  float m_fSteerStart = 0.0f;
  bool m_bIsPlaying = false;  // the current start reached play
  int m_nGivenUp = 0;
  eng::Handle<eng::Node> m_oTracked;  // the part being aimed at, and where it was
  glm::vec3 m_stTrackedAt{0.0f};
  std::vector<eng::Handle<eng::Node>> m_oGroup;  // the shotgun's chosen shatterables
  eng::Handle<eng::Node> m_oChosen;               // the noisy sniper's chosen part
  bool m_bIsDone = false;
  glm::vec2 m_stPointer{0.0f};
  glm::vec2 m_stNoise{0.0f};
  std::mt19937_64 m_oRng;
  std::vector<Row> m_oRows;
};

}  // namespace

void StartBalanceBot(eng::World& world, eng::Host& host, const BotOptions& options) {
  auto bot = std::make_shared<Bot>(world, options);
  host.AddFrameHook([bot](eng::Host& a_oHost) { bot->Frame(a_oHost); });
}

}  // namespace app
