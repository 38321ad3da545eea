/*
 * Opens the alert dialog on the persistent popup layer, one at a time. The quit and update
 * questions differ only in their message key; both build their texts with QuestionData and go
 * through ShowAlertPopup, which decides whether a dialog may open.
 */
#include "game/popups/Func.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/storage/CStringTable.h"
#include "platform/core/Log.h"

namespace {

// The texts are looked up on each call, even when ShowAlertPopup then opens nothing.
CAlertPopup::DataMap QuestionData(const std::string& a_oMsgKey) {
  const CStringTable& oTable = CStringTable::Inst();
  return {{CAlertPopup::KEY_TITLE, oTable.GetString("ALERT_P_TITLE")},
          {CAlertPopup::KEY_MSG, oTable.GetString(a_oMsgKey)},
          {CAlertPopup::KEY_OK_BTN_TEXT, oTable.GetString("ALERT_P_OK_BTN_TEXT")},
          {CAlertPopup::KEY_CANCEL_BTN_TEXT, oTable.GetString("ALERT_P_CANCEL_BTN_TEXT")}};
}

}  // namespace

CAlertPopup* Func::ShowAlertPopup(const CAlertPopup::DataMap& a_oDataList, CAlertPopup::AlertCallback a_oCallback) {
  eng::Node* pRoot = CSceneManager::ScreenPopupUIRoot.Get();
  if (pRoot == nullptr) {
    eng::LogWarning("Func::ShowAlertPopup: there is no screen popup layer yet");
    return nullptr;
  }
  // One alert at a time; one that is already closing no longer counts.
  for (const auto& oChild : pRoot->Children()) {
    eng::Node* pChild = oChild.get();
    // Other children and alerts already marked for destruction do not block a new one.
    if (pChild == nullptr || pChild->GetName() != ALERT_POPUP_NAME || pChild->IsDestroyRequested()) continue;
    auto* pAlert = pChild->GetComponent<CAlertPopup>();
    // A node of this name without the alert component counts as open and blocks too.
    if (pAlert == nullptr || !pAlert->IsClose()) return nullptr;
  }
  // The callback is moved only here, after the checks that can return early.
  CAlertPopup* pAlert = CAlertPopup::Create(ALERT_POPUP_NAME, ALERT_POPUP_OBJ_PATH, pRoot, a_oDataList,
                                            std::move(a_oCallback), glm::vec3(0.0f));
  if (pAlert != nullptr) pAlert->Show(nullptr, nullptr);
  return pAlert;
}

CAlertPopup* Func::ShowQuitPopup(CAlertPopup::AlertCallback a_oCallback) {
  return ShowAlertPopup(QuestionData("QUIT_P_MSG"), std::move(a_oCallback));
}

CAlertPopup* Func::ShowUpdatePopup(CAlertPopup::AlertCallback a_oCallback) {
  return ShowAlertPopup(QuestionData("UPDATE_P_MSG"), std::move(a_oCallback));
}
