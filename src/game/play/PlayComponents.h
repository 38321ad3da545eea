#pragma once
// Registers the component types of stage play (aiming state, player model
// parameters, bullet camera, gun slots) with the engine's registry.
void RegisterPlayComponents();
