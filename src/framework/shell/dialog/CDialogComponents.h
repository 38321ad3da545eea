#pragma once
// Registers the dialog module's component types for template and scene files and
// installs the indicator's close in the scene manager's hooks. InstallDialogHooks
// alone puts the hook back after a test cleared it. Idempotent. Main thread only.

void RegisterDialogComponents();
void InstallDialogHooks();
