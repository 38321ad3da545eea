#pragma once
// Registers the framework's component types under their class names (scene and
// template files name them). Call once at start, after the engine's own.
void RegisterFrameworkComponents();
