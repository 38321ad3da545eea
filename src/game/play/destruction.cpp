/*
 * Breaks an object into its chunks and later removes both. Collisions either wear Health down or
 * exceed the speed limit, and both routes meet in Crushing, which other code can also call
 * directly. Crushing swaps the model for the chunks, moves them out of the object, adds the points
 * and starts a routine that ends in DestructObject. Since the released chunks no longer hang below
 * the object, both DestructObject and OnDestroy have to remove them explicitly.
 */
#include "game/play/destruction.h"

#include <filesystem>
#include <string>

#include "framework/shell/sound/CSndManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/Game_Play.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {

const char* const DEFAULT_CRUSH_SOUND = "BottleCrush";

// An unset or expired handle is skipped, so an object without an FX node still breaks.
void Show(const eng::Handle<eng::Node>& a_oNode, bool a_bIsShow) {
  if (eng::Node* pNode = a_oNode.Get()) pNode->SetActive(a_bIsShow);
}

}  // namespace

void BulletsDamage::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("Damage", Damage);
}

void destruction::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Ref("Chunks", Chunks);
  a_oVisitor.Ref("HidingObjs", HidingObjs);
  a_oVisitor.Field("Health", Health);
  a_oVisitor.Field("ExplosionForce", ExplosionForce);
  a_oVisitor.Field("ChunksRotation", ChunksRotation);
  a_oVisitor.Field("strength", strength);
  a_oVisitor.Field("BreakByClick", BreakByClick);
  a_oVisitor.Field("DestroyAftertime", DestroyAftertime);
  a_oVisitor.Field("time", time);
  a_oVisitor.Ref("FX", FX);
  a_oVisitor.Field("AutoDestroy", AutoDestroy);
  a_oVisitor.Field("AutoDestTime", AutoDestTime);
  a_oVisitor.Field("score", score);
}

void destruction::Awake() {
  CComponent::Awake();
  // A random pitch per object keeps several sources with the same clip from sounding identical.
  if (auto* pSource = GetNode()->GetComponent<eng::AudioSource>())
    pSource->pitch = eng::Random::Instance().Range(0.7f, 1.1f);
  for (const auto& oObj : HidingObjs) Show(oObj, true);
}

void destruction::OnDestroy() {
  eng::Node* pNode = GetNode();
  for (const auto& oChunk : Chunks) {
    eng::Node* pChunk = oChunk.Get();
    // Chunks still below the node are left to its own removal, and those DestructObject has
    // already requested are not requested twice.
    if (pChunk != nullptr && !pChunk->IsChildOf(pNode) && !pChunk->IsDestroyRequested()) pNode->GetWorld()->Destroy(pChunk);
  }
  CComponent::OnDestroy();
}

void destruction::OnCollisionEnter(const eng::Collision& a_stCollision) {
  if (m_bIsCrushed) return;
  eng::Node* pOther = a_stCollision.node.Get();
  BulletsDamage* pDamage = pOther != nullptr ? pOther->GetComponent<BulletsDamage>() : nullptr;
  if (pDamage != nullptr) {
    // A body with BulletsDamage is judged by Health alone, whatever its speed. From 100, hits of
    // 40 leave 60, 20 and -20, so the third one breaks the object.
    Health -= pDamage->Damage;
    if (Health <= 0) Crushing();
  } else if (glm::length(a_stCollision.relativeVelocity) > strength * Game_Play::Play_Scale()) {
    // strength is scaled to match the measured velocity: with strength 5 and a play scale of 2,
    // the impact must be faster than 10.
    Crushing();
  }
}

void destruction::Crushing() {
  if (m_bIsCrushed) return;
  // Set before any effect, so a further call arriving during the steps below returns at once.
  m_bIsCrushed = true;
  eng::Node* pNode = GetNode();

  for (const auto& oObj : HidingObjs) Show(oObj, false);
  Show(FX, true);

  // Used when there is no audio source or its clip name is empty. Otherwise the stem drops folder
  // and extension, so "a/Glass.wav" plays "Glass" from SOUND_FOLDER.
  std::string oSound = DEFAULT_CRUSH_SOUND;
  if (auto* pSource = pNode->GetComponent<eng::AudioSource>(); pSource != nullptr && !pSource->clipName.empty())
    oSound = std::filesystem::path(pSource->clipName).stem().string();
  CSndManager::Inst().PlayFXSnd(SubMainSceneManager::SOUND_FOLDER + oSound);

  // The whole model goes: its renderer and its own colliders (the shot must not
  // meet an invisible bottle again).
  if (auto* pRenderer = pNode->GetComponent<eng::MeshRenderer>()) pRenderer->SetEnabled(false);
  std::vector<eng::Collider*> oColliders;
  pNode->GetComponents(oColliders);
  for (eng::Collider* pCollider : oColliders) pCollider->SetEnabled(false);

  // The grandparent becomes the chunks' new parent, so they neither follow the target nor vanish
  // with it. It stays null when the object has no parent or grandparent.
  eng::Node* pParent = pNode->GetParent();
  eng::Node* pOuter = pParent != nullptr ? pParent->GetParent() : nullptr;
  eng::Random& oRandom = eng::Random::Instance();
  // The push and the spin are meant in the play world's units: a force grows
  // with the length unit, a torque (against an inertia of mass x length
  // squared) with its square.
  const float fScale = Game_Play::Play_Scale();
  for (const auto& oChunk : Chunks) {
    eng::Node* pChunk = oChunk.Get();
    if (pChunk == nullptr) continue;
    // Shown before the push, so the forces meet an active body.
    pChunk->SetActive(true);
    if (auto* pBody = pChunk->GetComponent<eng::Rigidbody>()) {
      pBody->AddForce(glm::vec3(0.0f, 0.0f, -ExplosionForce * fScale));
      const float fR1 = oRandom.Range(-5.0f, 5.0f);
      const float fR2 = oRandom.Range(-5.0f, 5.0f);
      // With ChunksRotation 20, a draw of 5 and a scale of 2, the torque factor is -20 x 5 x 4 =
      // -400. Separate draws for the two axes vary the tumbling.
      pBody->AddTorque(pChunk->Forward() * (-ChunksRotation * fR1 * fScale * fScale));
      pBody->AddTorque(pChunk->Right() * (-ChunksRotation * fR2 * fScale * fScale));
    }
    pChunk->SetParent(pOuter, true);
  }

  // Added to the running sum, so one shot that breaks several objects collects the points of each.
  if (Game_Play* pPlay = Game_Play::instance.Get()) pPlay->Add_Score += score;
  StartRoutine(DestructAfter(time));
}

eng::Routine destruction::DestructAfter(float a_fSeconds) {
  co_await eng::WaitSeconds(a_fSeconds);
  DestructObject();
}

void destruction::DestructObject() {
  eng::World* pWorld = GetNode()->GetWorld();
  for (const auto& oChunk : Chunks)
    if (eng::Node* pChunk = oChunk.Get()) pWorld->Destroy(pChunk);
  pWorld->Destroy(GetNode());
}
