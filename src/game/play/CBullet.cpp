/*
 * Carries one shot from launch to a single reported score. A collision or the timer started in
 * Start ends it, and m_bIsDone makes whichever comes second do nothing. Marks and impacts go
 * through Place, which puts them at the bullet's position, so they must be made before the bullet
 * is destroyed. Trigger contacts and the distance check in Update act along the way without ending
 * the shot.
 */
#include "game/play/CBullet.h"

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CResManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Game_Play.h"
#include "game/play/Shot_Effects.h"
#include "game/play/Target_Score.h"
#include "game/play/destruction.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float HOLE_ON_RING = 0.07f;
constexpr float HOLE_ON_FIGURE = 0.0202f;
constexpr float WOBBLE_DEGREES = 5.0f;
const std::string TARGET_TAG = "Target";
const std::string NONE_TARGET_TAG = "None_Target";
const std::string PICKUP_TAG = "Pickup";

// The rotation that turns +Z to `a_stDirection`.
glm::quat Look_Along(const glm::vec3& a_stDirection) {
  // Needs a non-zero direction; the caller checks the length first.
  const glm::vec3 stForward = glm::normalize(a_stDirection);
  // The up vector must not be parallel to forward, or the basis collapses. A floor normal (0, 1,
  // 0) has y above 0.99, so Z serves as up there.
  const glm::vec3 stUp = std::abs(stForward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(stForward, stUp);
}
}  // namespace

void CBullet::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("metalImpactPrefabs", metalImpactPrefabs);
  a_oVisitor.Field("ImpactPrefabs", ImpactPrefabs);
}

void CBullet::Init(eng::Node* _target) { target = eng::Handle<eng::Node>(_target); }

float CBullet::Hole_Depth(int a_nTarget) {
  switch (static_cast<Target>(a_nTarget)) {
    case Target::Big_Target:
    case Target::Smail_Target:
      return HOLE_ON_RING;
    case Target::Human_Head_Target:
    case Target::Human_Body_Target:
      return HOLE_ON_FIGURE;
    default:
      // Other kinds put the hole on the parent's local z = 0 plane.
      return 0.0f;
  }
}

void CBullet::Start() {
  CComponent::Start();
  SubMainSceneManager::Play_FX("Bullet_Whoosh");
  StartRoutine(DestroyAfter(TIME_OUT_SECONDS));
}

eng::Routine CBullet::DestroyAfter(float a_fSeconds) {
  co_await eng::WaitSeconds(a_fSeconds);
  // Going through Resolve means a strike during the wait turns this late call into a no-op.
  Resolve(Game_Play::Get_Score(-1.0f));
}

void CBullet::Update() {
  if (m_bIsDone) return;
  eng::Node* pTarget = target.Get();
  if (pTarget == nullptr || pTarget->IsDestroyRequested()) return;
  // The radius grows with the play scale: at scale 2 it is 1.5 * 2 = 3. The test holds on every
  // frame in range, so Hit_Object can be called repeatedly.
  if (glm::length(pTarget->GetPosition() - GetNode()->GetPosition()) <= CLOSE_UP * Game_Play::Play_Scale())
    if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Hit_Object();
}

void CBullet::Resolve(int a_nScore) {
  if (m_bIsDone) return;
  // Set before Check_Game, so anything that reaches this bullet again from there finds the shot
  // already settled.
  m_bIsDone = true;
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Check_Game(a_nScore);
  GetNode()->GetWorld()->Destroy(GetNode());
}

eng::Node* CBullet::Place(const std::string& a_oPath, eng::Node* a_pParent) {
  auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(a_oPath);
  if (!oTemplate) {
    eng::LogError("CBullet: no template " + a_oPath);
    return nullptr;
  }
  eng::Node* pCopy = oTemplate->Instantiate(*GetNode()->GetWorld(), CSceneManager::ObjRoot(), false);
  if (pCopy == nullptr) return nullptr;
  Scale_Particles(pCopy, Game_Play::Play_Scale());
  // The world position is set before the parent; Hole_At then reads the resulting local position
  // and replaces only its z.
  pCopy->SetPosition(GetNode()->GetPosition());
  pCopy->SetRotation(glm::quat(1, 0, 0, 0));
  if (a_pParent != nullptr) pCopy->SetParent(a_pParent, true);
  pCopy->SetActive(true);
  return pCopy;
}

void CBullet::Wobble(eng::Node* a_pFace, const glm::vec3& a_stPivot) {
  // The face tips back (its top away from the shooter) about the struck point,
  // so it never sinks behind what stands behind it, and returns.
  eng::KillTweensOf(a_pFace);
  const glm::quat stRotation = a_pFace->GetRotation();
  // Offset from the struck point to the face's origin. Turning it with the face keeps the struck
  // point still: for an arm of (0, -1, 0), a 5 degree tilt gives about (0, -0.996, -0.087), so the
  // origin swings slightly towards -Z.
  const glm::vec3 stArm = a_pFace->GetPosition() - a_stPivot;
  // The tween can outlast both this call and the bullet, so it holds a handle that reads null once
  // the face is gone, and shares ownership of the angle.
  eng::Handle<eng::Node> oFace(a_pFace);
  auto pAngle = std::make_shared<float>(0.0f);
  // Two yoyo loops run the angle from 0 to 5 and back to 0, which restores the starting pose.
  eng::TweenFloat([pAngle] { return *pAngle; },
                  [pAngle, oFace, stRotation, stArm, a_stPivot](const float& a_fDegrees) {
                    *pAngle = a_fDegrees;
                    eng::Node* pNode = oFace.Get();
                    if (pNode == nullptr) return;
                    const glm::quat stTilt = eng::QuatFromEuler({a_fDegrees, 0.0f, 0.0f});
                    // Multiplying on the left tilts about the world X axis, whatever way the face
                    // is turned.
                    pNode->SetRotation(stTilt * stRotation);
                    pNode->SetPosition(a_stPivot + stTilt * stArm);
                  },
                  WOBBLE_DEGREES, WOBBLE_SECONDS)
      .SetLoops(2, eng::LoopType::Yoyo)
      .SetTarget(eng::Handle<eng::Object>(a_pFace));
}

void CBullet::OnTriggerEnter(eng::Collider& a_oOther) {
  if (m_bIsDone) return;
  eng::Node* pOther = a_oOther.GetNode();
  if (pOther == nullptr || !pOther->CompareTag(PICKUP_TAG)) return;
  if (destruction* pCrush = pOther->GetComponent<destruction>()) pCrush->Crushing();
}

void CBullet::OnCollisionEnter(const eng::Collision& a_stCollision) {
  if (m_bIsDone) return;
  // Without a collider the struck node comes from the collision's own handle, which may also be
  // null.
  eng::Node* pStruck = a_stCollision.collider ? a_stCollision.collider->GetNode() : a_stCollision.node.Get();
  if (pStruck == nullptr) return;
  // Holes sit on the side the bullet came from, at the part kind's depth.
  auto Hole_At = [&](eng::Node* a_pParent, float a_fDepth) {
    eng::Node* pHole = Place(metalImpactPrefabs, a_pParent);
    if (pHole == nullptr || a_pParent == nullptr) return;
    // The sign is chosen in the parent's space, so a turned target still gets the hole on the near
    // side. A bullet flying along the parent's +Z gives a back z of -1, and a depth of 0.07
    // becomes z = -0.07.
    const glm::vec3 stBack = a_pParent->InverseTransformDirection(-GetNode()->Forward());
    glm::vec3 stLocal = pHole->GetLocalPosition();
    stLocal.z = stBack.z < 0.0f ? -a_fDepth : a_fDepth;
    pHole->SetLocalPosition(stLocal);
  };

  if (pStruck->CompareTag(TARGET_TAG)) {
    const Target_Score* pPart = pStruck->GetComponent<Target_Score>();
    // The hole and the wobble go to the scoring part's parent, so the hole moves with the face as
    // it tilts. A part without Target_Score gets depth 0 and scores 0.
    eng::Node* pFace = pStruck->GetParent();
    Hole_At(pFace, pPart != nullptr ? Hole_Depth(static_cast<int>(pPart->_target)) : 0.0f);
    const int nScore = pPart != nullptr ? pPart->m_score : 0;
    if (pFace != nullptr) Wobble(pFace, GetNode()->GetPosition());
    // Read before Check_Game runs, so the choice of close-up rests on the state at the strike.
    const bool bIsNoTarget = !target;
    SubMainSceneManager* pMain = SubMainSceneManager::instance;
    // Resolve's steps are written out here because Hit_Bullet has to come after the score report
    // and before the bullet's destruction.
    m_bIsDone = true;
    if (pMain != nullptr) pMain->Check_Game(nScore);
    if (bIsNoTarget && pMain != nullptr) pMain->Hit_Bullet();
    GetNode()->GetWorld()->Destroy(GetNode());
    return;
  }
  if (pStruck->CompareTag(NONE_TARGET_TAG)) {
    Hole_At(pStruck, HOLE_ON_FIGURE);
    Resolve(0);
    return;
  }
  if (eng::Node* pImpact = Place(ImpactPrefabs, nullptr)) {
    if (!a_stCollision.contacts.empty()) {
      const glm::vec3 stNormal = a_stCollision.contacts.front().normal;
      // A near-zero normal cannot be normalised, so the impact then keeps the identity rotation
      // from Place.
      if (glm::length(stNormal) > 1e-4f) pImpact->SetRotation(Look_Along(stNormal));
    }
  }
  Resolve(0);
}
