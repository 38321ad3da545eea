#pragma once
// The settings popup of a play: the music and effect switches, home and retry.
// Play is paused while it is open (the opener sets the play state to PAUSE and
// the template stops game time while the popup is on top). Closing it by its
// close button or the back key resumes play (PLAY, game time running again);
// home and retry close it and hand over to the main scene's Back_Main and
// Retry_Game, which set the play state themselves. Main thread only.
#include "game/popups/CSettingPopup.h"

class CGameSettingPopup : public CSettingPopup {
 public:
  eng::Handle<eng::Button> btn_home;
  eng::Handle<eng::Button> btn_retry;

  void Retry();
  void Home();
  // Close and resume play.
  void OnTouchCloseBtn() override;
  // The back key closes as the close button does (play resumes).
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;
};
