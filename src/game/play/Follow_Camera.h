#pragma once
// Follow_Camera: the bullet camera on "Bullet_Camera". Stage play sets and
// clears its `target` (the sniper bullet), shows and hides it and puts it back
// at the origin; `Init` starts a follow, `Hit_Bullet` and `Hit_Object` mark the
// bullet's impact. This component holds the state those calls change; the
// follow itself runs with the bullet's flight. Main thread only.
#include "framework/shell/base/CComponent.h"
#include "platform/core/Object.h"

namespace eng {
class Node;
}

class Follow_Camera : public CComponent {
 public:
  eng::Handle<eng::Node> target;
  bool is_hit = false;

  void Init();
  void Hit_Bullet();
  void Hit_Object();
};
