/*
 * Passes the update popup a callback that opens the project's store URL on OK and otherwise does
 * nothing.
 */
#include "game/startup/CSubTitleSceneManager.h"

#include "framework/shell/bridge/CDeviceFunc.h"
#include "framework/storage/CProjInfoTable.h"
#include "game/popups/Func.h"

void CSubTitleSceneManager::ShowUpdatePopup() {
  Func::ShowUpdatePopup([](CAlertPopup*, bool a_bIsOK) {
    if (a_bIsOK) CDeviceFunc::OpenURL(CProjInfoTable::Inst().ProjInfo().m_oStoreURL);
  });
}
