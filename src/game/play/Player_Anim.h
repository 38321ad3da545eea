#pragma once
// The animation parameters of a first-person gun model: the two flags the play
// sets ("Aim" raises the gun, "Reload" plays the shotgun's reload) and the
// playback speed that a shot's end puts back to 1. Game_Play holds the current
// model's Player_Anim as its `anim`; the model's animator reads the flags.
// Main thread only.
#include <string_view>

#include "framework/shell/base/CComponent.h"

class Player_Anim : public CComponent {
 public:
  bool Aim = false;
  bool Reload = false;
  float speed = 1.0f;

  // "Aim" or "Reload"; any other name is logged and ignored.
  void SetBool(std::string_view a_oName, bool a_bValue);
  bool GetBool(std::string_view a_oName) const;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;
};
