#include "game/popups/CMainSettingPopup.h"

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
  if (eng::Button* pQuit = btn_quit.Get()) pQuit->GetNode()->SetActive(!eng::AppFacts::Instance().isMobile);
}

void CMainSettingPopup::Quit() {
  if (eng::AppFacts::Instance().isMobile) return;
  Func::ShowQuitPopup([](CAlertPopup*, bool a_bIsOK) {
    if (!a_bIsOK) return;
    if (eng::MainLoop* pLoop = eng::MainLoop::Current()) pLoop->RequestQuit(0);
  });
}
