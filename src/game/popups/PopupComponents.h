#pragma once
// Registers the game's popup components under their type names, so templates
// can name them.
void RegisterGamePopupComponents();
