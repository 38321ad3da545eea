/*
 * Registers three component types by name and leaves the particle types to their own function,
 * which has to be called here for them to be included.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ParticleEmitter.h"
#include "platform/anim/PathMover.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/ComponentRegistry.h"

namespace eng {

void RegisterAnimComponents() {
  RegisterParticleComponents();
  ComponentRegistry::Register<StateAnimator>("StateAnimator");
  ComponentRegistry::Register<ClipPlayer>("ClipPlayer");
  ComponentRegistry::Register<PathMover>("PathMover");
}

}  // namespace eng
