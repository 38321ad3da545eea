#pragma once
// Registers the game's popup components by their type names.
void RegisterPopupsComponents();
