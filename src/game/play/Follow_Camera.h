#pragma once
// Follow_Camera: the bullet camera on "Bullet_Camera", drawn over the main
// view while it is shown. Stage play sets and clears its `target` (the sniper
// bullet), shows and hides it and puts it back at the origin. `Init` places it
// behind and beside the target, turned (13, 28, 0); every frame it keeps the
// offset from the target. `Hit_Object` (the bullet nears the first shatterable
// on its line) and `Hit_Bullet` (it struck a scoring part) give the final
// close-up, looking straight down the line from `end_offsetZ`; `Hit_Object`
// also lets go of the target, so the camera stays there. Main thread only.
#include "framework/shell/base/CComponent.h"
#include "platform/core/Object.h"

namespace eng {
class Node;
}

class Follow_Camera : public CComponent {
 public:
  eng::Handle<eng::Node> target;
  float offsetX = -0.53f;
  float offsetY = 0.26f;
  float offsetZ = -1.0f;
  float DelayTime = 0.0f;
  float end_offsetZ = -3.0f;
  bool is_hit = false;

  void Init();
  void Hit_Bullet();
  void Hit_Object();

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void LateUpdate() override;

 private:
  void Close_Up(const eng::Node& a_oTarget);
};
