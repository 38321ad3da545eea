#pragma once
// Registers the popup module's component types for template and scene files and
// installs its services in the scene manager's hooks: the navigation stack
// (push, remove, events) and the file browser behind the save and load dialogs.
// InstallPopupHooks alone puts the hooks back after a test cleared them.
// Idempotent. Main thread only.

void RegisterPopupComponents();
void InstallPopupHooks();
