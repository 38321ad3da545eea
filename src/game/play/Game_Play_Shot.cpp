// Game_Play's frame step: raise, steer, fire or cancel; the two kinds of shot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CResManager.h"
#include "framework/shell/sound/CSndManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/CBullet.h"
#include "game/play/Game_Play.h"
#include "game/play/Shot_Effects.h"
#include "game/play/destruction.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace {

// Null without a scene manager or without a camera, so callers check the result before using it.
eng::Node* Main_Camera() {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  eng::Camera* pCamera = pMain != nullptr ? pMain->SubMainCamera() : nullptr;
  return pCamera != nullptr ? pCamera->GetNode() : nullptr;
}

// Returns null, after logging, when the template is missing. Callers set the copy's position and
// rotation first and call SetActive(true) last.
eng::Node* Copy_Of(const std::string& a_oPath, eng::World& a_oWorld) {
  auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(a_oPath);
  if (!oTemplate) {
    eng::LogError("Game_Play: no template " + a_oPath);
    return nullptr;
  }
  eng::Node* pCopy = oTemplate->Instantiate(a_oWorld, CSceneManager::ObjRoot(), false);
  Scale_Particles(pCopy, Game_Play::Play_Scale());
  return pCopy;
}

}  // namespace

float Game_Play::Play_Scale() {
  const eng::Node* pRoot = CSceneManager::ObjRoot();
  const float fScale = pRoot != nullptr ? pRoot->GetLossyScale().x : 1.0f;
  // A missing root or a scale of zero or less counts as 1, so distances multiplied by this never
  // shrink to zero or change sign.
  return fScale > 0.0f ? fScale : 1.0f;
}

void Game_Play::Sync_Physics() const {
  eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(GetNode()->GetWorld());
  if (pPhysics == nullptr) return;
  const glm::vec3 stGravity(0.0f, -GRAVITY * Play_Scale(), 0.0f);
  // This runs every frame, so the setter is called only when the value differs. At a play scale of
  // 2 the gravity is 19.62 world units downward.
  if (pPhysics->GetGravity() != stGravity) pPhysics->SetGravity(stGravity);
  const float fSleepSpeed = SLEEP_SPEED * Play_Scale();
  if (pPhysics->GetSettings().sleepLinearVelocity != fSleepSpeed) pPhysics->SetSleepThresholds(fSleepSpeed, SLEEP_TURN);
  pPhysics->SetLayerCollision(SHOT_LAYER, DEBRIS_LAYER, false);
}

// Angles above 180 stand for negative ones, and the result stays in the 0..360 form. With limits
// -25 and 25, an angle of -10 becomes 350 and is kept, 200 is raised to 335, and 30 is lowered to
// 25.
float Game_Play::ClampAngle(float angle, float from, float to) {
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 180.0f) return std::max(angle, from + 360.0f);
  return std::min(angle, to);
}

// A distance of 0.3 gives 10, 0.6 gives 8, and anything beyond 0.68 still gives 6. The exact
// comparison with -1 relies on callers passing that very value for a miss.
int Game_Play::Get_Score(float Distance) {
  if (Distance == -1.0f) return 0;
  if (Distance >= 0.0f && Distance <= 0.49f) return 10;
  if (Distance > 0.49f && Distance <= 0.56f) return 9;
  if (Distance > 0.56f && Distance <= 0.62f) return 8;
  if (Distance > 0.62f && Distance <= 0.68f) return 7;
  return 6;
}

int Game_Play::Check_Distance(const glm::vec3& a, const glm::vec3& b) { return Get_Score(glm::length(a - b)); }

void Game_Play::Update() {
  // Kept outside Step, which returns early unless the state is PLAY: bullets, chunks and casings
  // still move while a shot is resolved in LOAD.
  Sync_Physics();
  Step(eng::Time::Instance().DeltaTime());
}

void Game_Play::Step(float a_fDeltaTime) {
  if (eGame != EGameStat::PLAY) return;
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  if (pMain == nullptr) return;
  const eng::Input& oInput = eng::Input::Instance();
  const glm::vec2 stPointer = oInput.PointerPosition();

  if (oInput.GetPointerDown()) {
    eng::EventSystem* pEvents = eng::EventSystem::Current();
    // A touch that lands on the UI returns before isTouch is set, so it neither raises the gun nor
    // starts steering.
    if (pEvents != nullptr && pEvents->IsPointerOverUI(stPointer)) return;
    if (!isAim && !isReload) {
      isTouch = true;
      isCencle = false;
      if (anim) anim->SetBool("Aim", true);
      // Stays fixed for the whole touch, because Steer measures the finger's distance from here.
      start_pos = glm::vec3(stPointer, 1.0f);
      SubMainSceneManager::Play_FX(pMain->map_egun == EGun::SNIPER ? "Reload_Sniper" : "Gun_Raise");
    }
  }

  // isAim is set further down, so steering begins in the frame after the raise has completed.
  if (isTouch && isAim && !isReload) Steer(stPointer, a_fDeltaTime);

  // A cancelled raise can still be reported as "Aim In" for a while; isCencle keeps it from
  // turning into an aim after the finger has gone.
  if (anim && !isAim && !isCencle && anim->State() == "Aim In" && anim->Normalized_Time() >= 1.0f) {
    isAim = true;
    pMain->Cross_OnOff(pMain->map_egun != EGun::SNIPER);
    pMain->Scope_On();
  }

  // The pump's sound once per reload, when its animation begins.
  const bool bIsReloading = anim && anim->State() == "Reload";
  if (bIsReloading && !m_bIsReloadHeard) SubMainSceneManager::Play_FX("Reload_Shotgun");
  // Remembering this frame's value lets the check above react only to the change from not
  // reloading to reloading.
  m_bIsReloadHeard = bIsReloading;

  // Until this clears isReload, a press starts no new raise and a release cannot fire.
  if (anim && !isAim && anim->State() == "Reload" && anim->Normalized_Time() >= 0.99f) {
    anim->SetBool("Reload", false);
    isReload = false;
    pMain->Cross_OnOff(true);
  }

  // The raise check has already run, so a release in the very frame the raise completes fires
  // instead of cancelling. With neither isAim nor isTouch set, the release does nothing.
  if (oInput.GetPointerUp()) {
    if (isAim && !isReload) {
      Fire();
    } else if (isTouch) {
      Cancel();
    }
    isTouch = false;
  }
}

void Game_Play::Steer(const glm::vec2& a_stPointer, float a_fDeltaTime) {
  eng::Node* pCamera = Main_Camera();
  if (pCamera == nullptr) return;
  // The offset sets a turning speed, not an angle. A finger held 100 pixels towards larger x gives
  // fDx = -100, so the yaw grows by 0.08 x 100 = 8 degrees per second until it reaches 25.
  const float fDx = start_pos.x - a_stPointer.x;
  const float fDy = start_pos.y - a_stPointer.y;
  glm::vec3 stAngles = pCamera->GetEulerAngles();
  stAngles.x += PITCH_RATE * fDy * a_fDeltaTime;
  stAngles.y += -YAW_RATE * fDx * a_fDeltaTime;
  const glm::vec3 stClamped(ClampAngle(stAngles.x, -STEER_MAX, STEER_MAX),
                            ClampAngle(stAngles.y, -STEER_MAX, STEER_MAX), 0.0f);
  // The camera and the player root get the same angles, so the gun stays in line with the view.
  // Roll is forced to zero.
  pCamera->SetEulerAngles(stClamped);
  if (eng::Node* pRoot = obj_player.Get()) pRoot->SetEulerAngles(stClamped);
}

void Game_Play::Fire() {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  eng::Node* pCamera = Main_Camera();
  // Checked before anything changes, so a shot that cannot be made leaves the state in PLAY and
  // the targets moving.
  if (pMain == nullptr || pCamera == nullptr) return;
  // Has to come before the shot's own sound is started below, so that only earlier effects are cut
  // off.
  CSndManager::Inst().StopFXSnds();
  Freeze_Targets();
  isShot = true;
  // Step returns at its first line from the next frame on. The Step that called Fire still runs to
  // its end and clears isTouch.
  eGame = EGameStat::LOAD;
  if (pMain->map_egun == EGun::SNIPER) {
    Fire_Sniper(pCamera);
  } else {
    Fire_Shotgun(pCamera);
  }
  pMain->Cross_OnOff(false);
  pMain->Scope_Off();
  if (anim) anim->Play("Aim Fire");
  SubMainSceneManager::Play_FX(pMain->map_egun == EGun::SNIPER ? "Shot_Sniper" : "Shot_Shotgun");
  pMain->Change_Bullet();
}

void Game_Play::Fire_Sniper(eng::Node* a_pCamera) {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  eng::World& oWorld = *GetNode()->GetWorld();
  const glm::vec3 stFrom = a_pCamera->GetPosition();
  const glm::vec3 stForward = a_pCamera->Forward();
  eng::Node* pFirst = nullptr;
  if (eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(&oWorld)) {
    // Hits without a destruction component are skipped and do not stop the shot. The first crushed
    // node in the returned order becomes the bullet's target; with none, pFirst stays null.
    for (const eng::RaycastHit& stHit : pPhysics->RaycastAll(stFrom, stForward, RAY_LENGTH * Play_Scale())) {
      eng::Node* pNode = stHit.node.Get();
      destruction* pCrush = pNode != nullptr ? pNode->GetComponent<destruction>() : nullptr;
      if (pCrush == nullptr) continue;
      pCrush->Crushing();
      if (pFirst == nullptr) pFirst = pNode;
    }
  }

  eng::Node* pBullet = Copy_Of(bulletPrefab, oWorld);
  if (pBullet != nullptr) {
    pBullet->SetPosition(stFrom);
    pBullet->SetRotation(a_pCamera->GetRotation());
    pBullet->SetActive(true);
    CBullet* pShot = pBullet->GetComponent<CBullet>();
    if (pShot == nullptr) pShot = pBullet->AddComponent<CBullet>();
    pShot->target = eng::Handle<eng::Node>(pFirst);
    if (eng::Rigidbody* pBody = pBullet->GetComponent<eng::Rigidbody>())
      pBody->SetVelocity(pBullet->Forward() * (static_cast<float>(pMain->speed) / 100.0f + 35.0f) * Play_Scale());
    pMain->Set_Target(pBullet);
  } else {
    // Without a bullet the shot still resolves, as a miss.
    pMain->Play_After(CBullet::TIME_OUT_SECONDS, [] {
      // The manager is looked up again because it may be gone when the delay ends. The -1 becomes
      // a score of 0.
      if (SubMainSceneManager* pInner = SubMainSceneManager::instance) pInner->Check_Game(Get_Score(-1.0f));
    });
  }
  Spawn_Casing(a_pCamera, casingPrefab);
}

void Game_Play::Fire_Shotgun(eng::Node* a_pCamera) {
  SubMainSceneManager* pMain = SubMainSceneManager::instance;
  eng::World& oWorld = *GetNode()->GetWorld();
  // Without a physics world nothing breaks, but the report below is still scheduled, so the shot
  // gets its end check all the same.
  if (eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(&oWorld)) {
    for (const eng::RaycastHit& stHit :
         pPhysics->SphereCastAll(a_pCamera->GetPosition(), Range * Play_Scale(), a_pCamera->Forward(),
                                 RAY_LENGTH * Play_Scale())) {
      eng::Node* pNode = stHit.node.Get();
      if (destruction* pCrush = pNode != nullptr ? pNode->GetComponent<destruction>() : nullptr) pCrush->Crushing();
    }
  }
  pMain->Play_After(SHOTGUN_REPORT_SECONDS, [] {
    if (SubMainSceneManager* pInner = SubMainSceneManager::instance) pInner->Check_Game(0);
  });
  Spawn_Muzzle_Flash(a_pCamera);
  Spawn_Pellet_Puffs(a_pCamera);
  Spawn_Casing(a_pCamera, shellPrefab);
}

void Game_Play::Spawn_Muzzle_Flash(eng::Node* a_pCamera) {
  eng::Node* pFlash = Copy_Of(muzzleFlashPrefab, *GetNode()->GetWorld());
  if (pFlash == nullptr) return;
  if (eng::Node* pPoint = muzzlePoint.Get(); pPoint != nullptr && pPoint->IsActiveInHierarchy()) {
    // On the muzzle, so the fire (local-space particles) rides the recoil;
    // the smoke is left in the air.
    pFlash->SetParent(pPoint, false);
    pFlash->SetLocalPosition(glm::vec3(0.0f));
    pFlash->SetLocalRotation(glm::quat(1, 0, 0, 0));
  } else {
    // With no active muzzle point the flash is placed at an offset along the camera's own axes.
    // The offset is multiplied by the play scale, so it keeps its proportion to the scene in every
    // screen layout.
    pFlash->SetPosition(a_pCamera->GetPosition() + a_pCamera->TransformDirection(glm::vec3(0.2f, -0.25f, 1.25f) * Play_Scale()));
    pFlash->SetRotation(a_pCamera->GetRotation());
  }
  pFlash->SetActive(true);
  // Its smoke's end removes it; this covers a gun put away (and the flash
  // with it) before then.
  GetNode()->GetWorld()->Destroy(pFlash, FLASH_SECONDS);
}

void Game_Play::Spawn_Pellet_Puffs(eng::Node* a_pCamera) {
  eng::World& oWorld = *GetNode()->GetWorld();
  eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(&oWorld);
  if (pPhysics == nullptr) return;
  // The pellets fly parallel inside the sweep: one down the middle, the rest on
  // a ring at two thirds of its radius.
  const float fSpread = Range * Play_Scale() * (2.0f / 3.0f);
  const glm::vec3 stForward = a_pCamera->Forward();
  for (int i = 0; i < SHOTGUN_PELLETS; ++i) {
    glm::vec3 stFrom = a_pCamera->GetPosition();
    if (i > 0) {
      // Pellet 0 keeps the middle, and pellets 1 to 6 stand 60 degrees apart, from 0 to 300. With
      // Range 0.4 the ring's radius is about 0.27 play-world units.
      const float fAngle = 6.2831853f * static_cast<float>(i - 1) / static_cast<float>(SHOTGUN_PELLETS - 1);
      stFrom += (a_pCamera->Right() * std::cos(fAngle) + a_pCamera->Up() * std::sin(fAngle)) * fSpread;
    }
    const std::optional<eng::RaycastHit> oHit = pPhysics->Raycast(stFrom, stForward, RAY_LENGTH * Play_Scale());
    // A pellet that strikes nothing within the ray's length leaves no puff, and the others go on.
    if (!oHit) continue;
    eng::Node* pPuff = Copy_Of(pelletPuffPrefab, oWorld);
    // All puffs use the same template, so a missing one ends the loop instead of failing and
    // logging again for each pellet.
    if (pPuff == nullptr) return;
    // LookAt takes a point, so a direction is added to the hit point below. A normal of zero
    // length gives none, and the reverse of the shot's direction replaces it.
    pPuff->SetPosition(oHit->point);
    // The dust leaves the surface, back towards the gun.
    pPuff->LookAt(oHit->point + (glm::length(oHit->normal) > 0.0f ? oHit->normal : -stForward));
    pPuff->SetActive(true);
  }
}

void Game_Play::Spawn_Casing(eng::Node* a_pCamera, const std::string& a_oPrefab) {
  eng::Node* pCasing = Copy_Of(a_oPrefab, *GetNode()->GetWorld());
  if (pCasing == nullptr) return;
  // Only the position and rotation are taken from the gun. Unlike the muzzle flash, the casing is
  // not attached to it and falls freely.
  if (eng::Node* pPoint = casingSpawnPoint.Get(); pPoint != nullptr && pPoint->IsActiveInHierarchy()) {
    pCasing->SetPosition(pPoint->GetPosition());
    pCasing->SetRotation(pPoint->GetRotation());
  } else {
    pCasing->SetPosition(a_pCamera->GetPosition() + a_pCamera->TransformDirection(glm::vec3(0.15f, -0.15f, 0.45f) * Play_Scale()));
    pCasing->SetRotation(a_pCamera->GetRotation());
  }
  // Comes after the placement because Casing::Start derives its push from the node's rotation.
  pCasing->SetActive(true);
}

// Gives up a raise without touching isShot, the targets or the bullet count. isCencle stays set
// until the next accepted press.
void Game_Play::Cancel() {
  isCencle = true;
  CSndManager::Inst().StopFXSnds();
  if (anim) anim->SetBool("Aim", false);
  Recentre();
  if (eng::Node* pCamera = Main_Camera()) pCamera->SetPosition(glm::vec3(0.0f));
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) {
    pMain->Cross_OnOff(true);
    pMain->Scope_Off();
  }
}
