#pragma once
// The settings popup of the main screen: the music and effect switches and a
// quit button. On the desktop the quit button asks with the quit question and
// ends the program on OK; on a mobile platform (which leaves the app by its
// own means) the button is hidden and Quit does nothing. Main thread only.
#include "game/popups/CSettingPopup.h"

class CMainSettingPopup : public CSettingPopup {
 public:
  eng::Handle<eng::Button> btn_quit;

  void Init() override;
  void Quit();

 protected:
  void Awake() override;
};
