#pragma once
// Contact begins / continues / ends on the node's colliders -> EnterCallback /
// StayCallback / ExitCallback, with the collision as the node sees it (see
// CTouchDispatcher.h for the rules every dispatcher keeps).
#include <functional>

#include "framework/shell/base/CComponent.h"
#include "platform/physics/ContactEvents.h"

class CCollisionDispatcher : public CComponent, public eng::CollisionHandler {
 public:
  using Callback = std::function<void(CCollisionDispatcher* a_oSender, const eng::Collision& a_oCollision)>;

  Callback EnterCallback;
  Callback StayCallback;
  Callback ExitCallback;

  void OnCollisionEnter(const eng::Collision& a_oCollision) override {
    if (EnterCallback) EnterCallback(this, a_oCollision);
  }
  void OnCollisionStay(const eng::Collision& a_oCollision) override {
    if (StayCallback) StayCallback(this, a_oCollision);
  }
  void OnCollisionExit(const eng::Collision& a_oCollision) override {
    if (ExitCallback) ExitCallback(this, a_oCollision);
  }
};
