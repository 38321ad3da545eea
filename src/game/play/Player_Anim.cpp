/*
 * Keeps the gun model's flags and speed and forwards each change to the StateAnimator on the same
 * node, which is looked up again on every call. The flags are read back from the stored values,
 * while the state and its time come from the animator.
 */
#include "game/play/Player_Anim.h"

#include "platform/anim/StateAnimator.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

eng::StateAnimator* Player_Anim::Animator() const {
  return GetNode() != nullptr ? GetNode()->GetComponent<eng::StateAnimator>() : nullptr;
}

void Player_Anim::SetBool(std::string_view a_oName, bool a_bValue) {
  if (a_oName == "Aim") {
    Aim = a_bValue;
  } else if (a_oName == "Reload") {
    Reload = a_bValue;
  } else {
    // Returns before forwarding, so an unknown name never reaches the animator.
    eng::LogError("Player_Anim: no parameter named \"" + std::string(a_oName) + "\"");
    return;
  }
  if (eng::StateAnimator* pAnimator = Animator()) pAnimator->SetBool(a_oName, a_bValue);
}

bool Player_Anim::GetBool(std::string_view a_oName) const {
  if (a_oName == "Aim") return Aim;
  if (a_oName == "Reload") return Reload;
  return false;
}

void Player_Anim::Set_Speed(float a_fSpeed) {
  speed = a_fSpeed;
  if (eng::StateAnimator* pAnimator = Animator()) pAnimator->SetSpeed(a_fSpeed);
}

void Player_Anim::Play(std::string_view a_oState) {
  if (eng::StateAnimator* pAnimator = Animator()) pAnimator->Play(a_oState);
}

std::string Player_Anim::State() const {
  const eng::StateAnimator* pAnimator = Animator();
  return pAnimator != nullptr ? pAnimator->GetCurrentStateName() : std::string();
}

float Player_Anim::Normalized_Time() const {
  const eng::StateAnimator* pAnimator = Animator();
  // Without an animator the time is 0 and the state is empty, so the raise check in
  // Game_Play::Step never passes and the gun cannot fire.
  return pAnimator != nullptr ? pAnimator->GetNormalizedTime() : 0.0f;
}

void Player_Anim::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("speed", speed);
}
