#pragma once
// Registers the scene managers of the start-up chain, the title scene and the
// loading scene under their class names (the scene files name them).
void RegisterStartupComponents();
