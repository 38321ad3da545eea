#pragma once
// A particle effect on the same node stops -> ParticleCallback; an animation
// fires an event through OnReceiveAniEvent -> AniEventCallback with its name (see
// CTouchDispatcher.h for the rules every dispatcher keeps). The particle hook is
// taken when the dispatcher wakes; it replaces the emitter's own stop callback.
#include <functional>
#include <string>

#include "framework/shell/base/CComponent.h"

class CEventDispatcher : public CComponent {
 public:
  std::function<void(CEventDispatcher* a_oSender)> ParticleCallback;
  std::function<void(CEventDispatcher* a_oSender, const std::string& a_oEventName)> AniEventCallback;

  void OnReceiveAniEvent(const std::string& a_oEventName);

 protected:
  void Awake() override;
};
