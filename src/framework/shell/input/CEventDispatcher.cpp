/*
 * Passes particle stops and animation events on to assignable callbacks.
 */
#include "framework/shell/input/CEventDispatcher.h"

#include "platform/anim/ParticleEmitter.h"
#include "platform/core/Node.h"

void CEventDispatcher::Awake() {
  CComponent::Awake();
  if (auto* pEmitter = GetNode()->GetComponent<eng::ParticleEmitter>()) {
    eng::Handle<CEventDispatcher> oSelf(this);
    // ParticleCallback is read when the effect stops, so it may be set after Awake, but the
    // emitter must already be on the node.
    pEmitter->onStopped = [oSelf] {
      CEventDispatcher* pSelf = oSelf.Get();
      if (pSelf != nullptr && pSelf->ParticleCallback) pSelf->ParticleCallback(pSelf);
    };
  }
}

void CEventDispatcher::OnReceiveAniEvent(const std::string& a_oEventName) {
  if (AniEventCallback) AniEventCallback(this, a_oEventName);
}
