/*
 * Starts the sounds and motion of a shot's effects when their components start, and converts
 * particle values to world units. Both components pick their sound through Play_One_Of, and Casing
 * delays its own with a routine.
 */
#include "game/play/Shot_Effects.h"

#include "framework/shell/sound/CSndManager.h"
#include "game/play/Game_Play.h"
#include "platform/anim/ParticleEmitter.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace {
void Play_One_Of(const std::vector<std::string>& a_oSounds, const glm::vec3& a_stAt) {
  // An empty list plays nothing and would leave no valid index to pick.
  if (a_oSounds.empty()) return;
  const int nIndex = eng::Random::Instance().Range(0, static_cast<int>(a_oSounds.size()));
  CSndManager::Inst().PlayFXSnd(a_oSounds[static_cast<std::size_t>(nIndex)], a_stAt);
}
}  // namespace

void Scale_Particles(eng::Node* a_pRoot, float a_fScale) {
  if (a_pRoot == nullptr) return;
  for (eng::ParticleEmitter* pEmitter : a_pRoot->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
    // The values are multiplied in place, so a second call on the same copy would scale it twice.
    pEmitter->startSize *= a_fScale;
    if (!pEmitter->worldSpace) continue;
    pEmitter->startSpeed *= a_fScale;
    pEmitter->gravity *= a_fScale;
  }
}

void Impact_Sound::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("sounds", sounds);
}

void Impact_Sound::Start() {
  CComponent::Start();
  Play_One_Of(sounds, GetNode()->GetPosition());
}

void Casing::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("sounds", sounds);
  a_oVisitor.Field("despawnTime", despawnTime);
  a_oVisitor.Field("push", push);
}

void Casing::Start() {
  CComponent::Start();
  eng::Random& oRandom = eng::Random::Instance();
  if (eng::Rigidbody* pBody = GetNode()->GetComponent<eng::Rigidbody>()) {
    const glm::vec3 stOut = GetNode()->TransformDirection(
        {push * oRandom.Range(0.8f, 1.2f), push * oRandom.Range(0.6f, 1.0f), -0.3f * push * oRandom.Value()});
    // Linear velocity is in world units and needs the play scale; the spin below is an angle per
    // second and does not. With push 1.6 the sideways part lies between 1.28 and 1.92 before
    // scaling.
    pBody->SetVelocity(stOut * Game_Play::Play_Scale());
    pBody->SetAngularVelocity({oRandom.Range(-15.0f, 15.0f), oRandom.Range(-15.0f, 15.0f), oRandom.Range(-25.0f, 25.0f)});
  }
  // The delay can reach 0.85 s, so despawnTime has to be longer for the sound to be heard.
  StartRoutine(Drop_Sound(oRandom.Range(0.25f, 0.85f)));
  GetNode()->GetWorld()->Destroy(GetNode(), despawnTime);
}

eng::Routine Casing::Drop_Sound(float a_fSeconds) {
  co_await eng::WaitSeconds(a_fSeconds);
  // The position is read after the wait, so the sound comes from where the casing is by then.
  Play_One_Of(sounds, GetNode()->GetPosition());
}
