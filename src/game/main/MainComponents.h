#pragma once
// Registers the main scene's component types with the engine's registry (the
// names the scene and template files use). The executable calls it at start.
void RegisterMainComponents();
