/*
 * Holds the play state and the current player model from one shot to the next. Set_Player binds a
 * model's parameters and spawn points, Ready prepares a play, and Reset ends a shot by clearing
 * isShot, without which Play_On refuses to return to PLAY. A pause lies over the state in eGame:
 * m_ePauseFrom keeps what was underneath, and Play_On changes that instead while paused. Targets
 * are stopped and released together through the spawns of SubMainSceneManager.
 */
#include "game/play/Game_Play.h"

#include "game/main/SubMainSceneManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/PathMover.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"

void Game_Play::Awake() {
  CComponent::Awake();
  instance = eng::Handle<Game_Play>(this);
}

void Game_Play::OnDestroy() {
  // Another component may have taken over instance in its own Awake, so only the current holder
  // clears it.
  if (instance.Get() == this) instance.Reset();
  CComponent::OnDestroy();
}

void Game_Play::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("Range", Range);
  a_oVisitor.Field("bulletPrefab", bulletPrefab);
  a_oVisitor.Field("casingPrefab", casingPrefab);
  a_oVisitor.Field("shellPrefab", shellPrefab);
}

void Game_Play::Set_Player(eng::Node* a_pModel) {
  if (a_pModel == nullptr) return;
  // anim still refers to the old model here, so the old one has to be hidden before anim is
  // replaced below. Setting the same model again skips this.
  if (obj_player && anim && anim->GetNode() != a_pModel) anim->GetNode()->SetActive(false);
  Player_Anim* pAnim = a_pModel->GetComponent<Player_Anim>();
  if (pAnim == nullptr) pAnim = a_pModel->AddComponent<Player_Anim>();
  anim = eng::Handle<Player_Anim>(pAnim);
  eng::Node* pParent = a_pModel->GetParent();
  // A model without a parent leaves this null, and Recentre then resets the camera alone.
  obj_player = eng::Handle<eng::Node>(pParent != nullptr ? pParent->GetParent() : nullptr);
  casingSpawnPoint = eng::Handle<eng::Node>(a_pModel->FindInSubtree("casing_pos"));
  muzzlePoint = eng::Handle<eng::Node>(a_pModel->FindInSubtree("muzzle_pos"));
  a_pModel->SetActive(true);
}

void Game_Play::Recentre() {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  if (pMain != nullptr && pMain->SubMainCamera() != nullptr) {
    eng::Node* pCamera = pMain->SubMainCamera()->GetNode();
    // glm::quat takes w first, so this is the identity rotation.
    pCamera->SetRotation(glm::quat(1, 0, 0, 0));
  }
  if (eng::Node* pRoot = obj_player.Get()) {
    pRoot->SetRotation(glm::quat(1, 0, 0, 0));
    pRoot->SetPosition(glm::vec3(0.0f));
  }
}

void Game_Play::Ready() {
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Cross_OnOff(false);
  if (anim) anim->SetBool("Aim", false);
  isAim = false;
  isTouch = false;
  // A play left during a shot or a shotgun's reload leaves neither behind for the next one.
  isShot = false;
  isReload = false;
  if (anim) anim->SetBool("Reload", false);
  Recentre();
}

void Game_Play::Reset() {
  isShot = false;
  Add_Score = 0;
  if (anim) {
    anim->Set_Speed(1.0f);
    anim->SetBool("Aim", false);
  }
  isAim = false;
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  if (pMain == nullptr) return;
  if (pMain->map_egun == EGun::SNIPER) {
    Recentre();
    if (pMain->SubMainCamera() != nullptr) pMain->SubMainCamera()->GetNode()->SetPosition(glm::vec3(0.0f));
    pMain->Scope_Off();
    pMain->End_Target();
  } else {
    Play_On();
  }
  Unfreeze_Targets();
}

void Game_Play::Pause() {
  // A second Pause must not store PAUSE itself, or Resume would never leave the pause.
  if (eGame != EGameStat::PAUSE) m_ePauseFrom = eGame;
  eGame = EGameStat::PAUSE;
}

void Game_Play::Resume() {
  if (eGame == EGameStat::PAUSE) eGame = m_ePauseFrom;
}

void Game_Play::Play_On() {
  if (isShot) return;
  if (eGame == EGameStat::PAUSE) {
    // If a shot was being resolved when the pause began, m_ePauseFrom held LOAD. Changing it to
    // PLAY here lets Resume go on with play.
    m_ePauseFrom = EGameStat::PLAY;
  } else {
    eGame = EGameStat::PLAY;
  }
}

namespace {
void Set_Targets_Running(bool a_bIsRunning) {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  if (pMain == nullptr) return;
  for (const auto& oSpawn : pMain->spawns) {
    eng::Node* pNode = oSpawn.Get();
    if (pNode == nullptr) continue;
    for (eng::PathMover* pMover : pNode->GetComponentsInChildren<eng::PathMover>(true)) {
      if (a_bIsRunning) {
        pMover->ResumeBaseSpeed();
      } else {
        pMover->speed = 0.0f;
      }
    }
    for (eng::ClipPlayer* pClips : pNode->GetComponentsInChildren<eng::ClipPlayer>(true))
      pClips->SetSpeed(a_bIsRunning ? 1.0f : 0.0f);
  }
}
}  // namespace

void Game_Play::Freeze_Targets() { Set_Targets_Running(false); }
void Game_Play::Unfreeze_Targets() { Set_Targets_Running(true); }
