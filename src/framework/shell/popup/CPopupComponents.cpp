/*
 * Connects the scene manager to the popup module through its hook table, so that the scene manager
 * can push, remove and notify popups and open file dialogs by calling function objects.
 * RegisterPopupComponents makes the component types known by name and then installs the hooks. The
 * hooks capture nothing, so installing them again simply overwrites them with equal ones.
 */
#include "framework/shell/popup/CPopupComponents.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "framework/shell/popup/CSamplePopup.h"
#include "framework/shell/popup/CSampleSceneManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Color.h"
#include "platform/ui/FileBrowser.h"

void InstallPopupHooks() {
  auto& oHooks = CSceneManager::Hooks();
  oHooks.NavStackPush = [](CComponent* a_oComponent) { CNavStackManager::Inst().AddComponent(a_oComponent); };
  oHooks.NavStackRemove = [](CComponent* a_oComponent) {
    // Unlike the push, removing and sending events check IsCreated first: with no stack there is
    // nothing to remove or notify, and a late call during teardown does not go through Inst.
    if (CNavStackManager::IsCreated()) CNavStackManager::Inst().RemoveComponent(a_oComponent);
  };
  oHooks.NavStackSendEvent = [](ENavStackEvent a_eEvent) {
    if (CNavStackManager::IsCreated()) CNavStackManager::Inst().SendNavStackEvent(a_eEvent);
  };
  oHooks.ShowFileBrowser = [](STSceneManagerHooks::STFileBrowserArgs a_stArgs) {
    eng::FileBrowserRequest stRequest;
    stRequest.mode = a_stArgs.m_bIsSave ? eng::FileBrowserMode::Save : eng::FileBrowserMode::Load;
    stRequest.title = a_stArgs.m_oTitle;
    stRequest.confirmText = a_stArgs.m_oBtnText;
    stRequest.initialPath = a_stArgs.m_oInitPath;
    // The dialog responder dims the screen when the persistent topmost layer
    // holds it; without that layer the browser dims by itself.
    if (CSceneManager::ScreenTopmostUIRoot.Get() != nullptr) stRequest.backdrop = eng::Color::Clear();
    // The arguments arrive by value, so the callbacks can be moved on.
    stRequest.onConfirm = std::move(a_stArgs.m_oOKCallback);
    stRequest.onCancel = std::move(a_stArgs.m_oCancelCallback);
    eng::FileBrowser::Open(std::move(stRequest));
  };
  oHooks.HideFileBrowser = [] { eng::FileBrowser::CancelOpen(); };
}

void RegisterPopupComponents() {
  eng::ComponentRegistry::Register<CNavStackManager>("CNavStackManager");
  eng::ComponentRegistry::Register<CSamplePopup>("CSamplePopup");
  eng::ComponentRegistry::Register<CSampleSceneManager>("CSampleSceneManager");
  InstallPopupHooks();
}
