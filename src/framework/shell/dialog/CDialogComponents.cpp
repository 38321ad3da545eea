/*
 * Connects the dialog module to the rest of the shell. Registration ties each component type to
 * the name that data files use, then sets the scene manager's indicator hooks, so that the scene
 * manager can show and close the indicator without including this module.
 */
#include "framework/shell/dialog/CDialogComponents.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/dialog/CAgreePopup.h"
#include "framework/shell/dialog/CAlertPopup.h"
#include "framework/shell/dialog/CDialogSampleSceneManager.h"
#include "framework/shell/dialog/CIndicatorManager.h"
#include "framework/shell/dialog/CIndicatorSpinner.h"
#include "framework/shell/dialog/CToastPopup.h"
#include "framework/shell/dialog/CToastPopupManager.h"
#include "platform/core/ComponentRegistry.h"

void InstallDialogHooks() {
  // The reset flag is left at its default of false, so each show through the hook adds one to the
  // count and needs its own close.
  CSceneManager::Hooks().ShowIndicator = [](bool a_bIsNativeIndicator, bool a_bIsShowBlindUI) {
    CIndicatorManager::Inst().Show(a_bIsNativeIndicator, a_bIsShowBlindUI);
  };
  CSceneManager::Hooks().CloseIndicator = [] {
    // Nothing was shown through an indicator that does not exist yet.
    if (CIndicatorManager::IsCreated()) CIndicatorManager::Inst().Close();
  };
}

void RegisterDialogComponents() {
  eng::ComponentRegistry::Register<CAgreePopup>("CAgreePopup");
  eng::ComponentRegistry::Register<CAlertPopup>("CAlertPopup");
  eng::ComponentRegistry::Register<CDialogSampleSceneManager>("CDialogSampleSceneManager");
  eng::ComponentRegistry::Register<CToastPopup>("CToastPopup");
  eng::ComponentRegistry::Register<CIndicatorManager>("CIndicatorManager");
  eng::ComponentRegistry::Register<CIndicatorSpinner>("CIndicatorSpinner");
  eng::ComponentRegistry::Register<CToastPopupManager>("CToastPopupManager");
  // Comes with registration, so one call at startup is enough; a repeated call only assigns the
  // same two hooks again.
  InstallDialogHooks();
}
