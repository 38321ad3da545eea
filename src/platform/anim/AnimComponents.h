#pragma once
// Registers the anim module's component types for data files: ParticleEmitter,
// StateAnimator, ClipPlayer and PathMover.
namespace eng {

void RegisterAnimComponents();

}  // namespace eng
