#include "game/play/Player_Anim.h"

#include <string>

#include "platform/core/Log.h"

void Player_Anim::SetBool(std::string_view a_oName, bool a_bValue) {
  if (a_oName == "Aim") {
    Aim = a_bValue;
  } else if (a_oName == "Reload") {
    Reload = a_bValue;
  } else {
    eng::LogError("Player_Anim: no parameter named \"" + std::string(a_oName) + "\"");
  }
}

bool Player_Anim::GetBool(std::string_view a_oName) const {
  if (a_oName == "Aim") return Aim;
  if (a_oName == "Reload") return Reload;
  return false;
}

void Player_Anim::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("speed", speed);
}
