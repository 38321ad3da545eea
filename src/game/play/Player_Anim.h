#pragma once
// The animation controller of a first-person gun model as the play sees it:
// the two flags the play sets ("Aim" raises the gun, "Reload" plays the
// shotgun's reload), the playback speed that a shot's end puts back to 1, and
// the current state with its normalized time ("Aim In", "Aim Fire", "Reload",
// "Idle"). The flags and speed are kept here and passed on to the model's
// StateAnimator (on the same node) when it has one; without one the model
// holds still and the state reads empty. Main thread only.
#include <string>
#include <string_view>

#include "framework/shell/base/CComponent.h"

namespace eng {
class StateAnimator;
}

class Player_Anim : public CComponent {
 public:
  bool Aim = false;
  bool Reload = false;
  float speed = 1.0f;

  // "Aim" or "Reload"; any other name is logged and ignored.
  void SetBool(std::string_view a_oName, bool a_bValue);
  bool GetBool(std::string_view a_oName) const;
  void Set_Speed(float a_fSpeed);
  // Plays `a_oState` from its start (the shot's "Aim Fire").
  void Play(std::string_view a_oState);
  // "" without an animator.
  std::string State() const;
  float Normalized_Time() const;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 private:
  eng::StateAnimator* Animator() const;
};
