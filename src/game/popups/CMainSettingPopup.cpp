#include "game/popups/CMainSettingPopup.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/storage/CStringTable.h"
#include "game/popups/Func.h"
#include "platform/core/AppFacts.h"
#include "platform/core/MainLoop.h"

void CMainSettingPopup::Awake() {
  CSettingPopup::Awake();
  btn_quit = Find<eng::Button>("btn_quit");
  Wire(btn_quit, &CMainSettingPopup::Quit);
}

void CMainSettingPopup::Init() {
  CSettingPopup::Init();
  // The game runs on the desktop even while it plays the device's role for its
  // services, so a player can always leave from here.
  if (eng::Button* pQuit = btn_quit.Get()) pQuit->GetNode()->SetActive(true);
}

void CMainSettingPopup::Quit() {
  CAlertPopup::AlertCallback oAnswer = [](CAlertPopup*, bool a_bIsOK) {
    if (!a_bIsOK) return;
    if (eng::MainLoop* pLoop = eng::MainLoop::Current()) pLoop->RequestQuit(0);
  };
  if (CSceneManager::ScreenPopupUIRoot.Get() != nullptr) {
    Func::ShowQuitPopup(std::move(oAnswer));
    return;
  }
  // Without the persistent popup layer (the main scene opened on its own) the
  // question opens beside this popup, once at a time.
  eng::Node* pParent = GetNode()->GetParent();
  if (pParent == nullptr) return;
  for (const auto& oChild : pParent->Children())
    if (oChild && oChild->GetName() == Func::ALERT_POPUP_NAME && !oChild->IsDestroyRequested()) return;
  CStringTable& oTable = CStringTable::Inst();
  // A run without the start-up scenes has not read the common strings yet.
  if (oTable.GetString("QUIT_P_MSG") == "QUIT_P_MSG") oTable.LoadStringsFromRes(KCDefine::U_TABLE_P_G_COMMON_STRING);
  const CAlertPopup::DataMap oData{{CAlertPopup::KEY_TITLE, oTable.GetString("ALERT_P_TITLE")},
                                   {CAlertPopup::KEY_MSG, oTable.GetString("QUIT_P_MSG")},
                                   {CAlertPopup::KEY_OK_BTN_TEXT, oTable.GetString("ALERT_P_OK_BTN_TEXT")},
                                   {CAlertPopup::KEY_CANCEL_BTN_TEXT, oTable.GetString("ALERT_P_CANCEL_BTN_TEXT")}};
  if (CAlertPopup* pAlert = CAlertPopup::Create(Func::ALERT_POPUP_NAME, Func::ALERT_POPUP_OBJ_PATH, pParent, oData,
                                                std::move(oAnswer), glm::vec3(0.0f)))
    pAlert->Show(nullptr, nullptr);
}
