#include "framework/shell/dialog/CDialogComponents.h"

void RegisterDialogComponents() { InstallDialogHooks(); }
void InstallDialogHooks() {}
