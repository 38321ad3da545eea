#pragma once
// Trigger overlap begins / continues / ends -> EnterCallback / StayCallback /
// ExitCallback, with the other collider of the pair (see CTouchDispatcher.h for
// the rules every dispatcher keeps).
#include <functional>

#include "framework/shell/base/CComponent.h"
#include "platform/physics/ContactEvents.h"

class CTriggerDispatcher : public CComponent, public eng::TriggerHandler {
 public:
  using Callback = std::function<void(CTriggerDispatcher* a_oSender, eng::Collider& a_oOther)>;

  Callback EnterCallback;
  Callback StayCallback;
  Callback ExitCallback;

  void OnTriggerEnter(eng::Collider& a_oOther) override {
    if (EnterCallback) EnterCallback(this, a_oOther);
  }
  void OnTriggerStay(eng::Collider& a_oOther) override {
    if (StayCallback) StayCallback(this, a_oOther);
  }
  void OnTriggerExit(eng::Collider& a_oOther) override {
    if (ExitCallback) ExitCallback(this, a_oOther);
  }
};
