#pragma once
// The shared half of the two settings popups: the music and effect switches.
// Each switch flips its mute flag in the player record, saves the game progress
// record, hands the flag to the sound manager and shows the new state (the
// switch's sprite and its on / off icons). Elements are found once, when the
// component is created, below the contents root by their exact names. Main
// thread only.
#include "framework/shell/popup/CPopup.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class CSettingPopup : public CPopup {
 public:
  // Sprites of a switch that is on (not muted) and off (muted).
  static constexpr const char* SPRITE_ON = "Sprites/UI/Kit/UI_Btn_Mint_0";
  static constexpr const char* SPRITE_OFF = "Sprites/UI/Kit/UI_Btn_Gray_0";

  eng::Handle<eng::Button> btn_close;
  eng::Handle<eng::Button> btn_music;
  eng::Handle<eng::Button> btn_effect;
  eng::Handle<eng::Image> img_music_on;
  eng::Handle<eng::Image> img_music_off;
  eng::Handle<eng::Image> img_effect_on;
  eng::Handle<eng::Image> img_effect_off;

  // Shows the current state of both switches.
  virtual void Init();
  void Set_Music();
  void Set_Effect();
  void Music();
  void Effect();

 protected:
  void Awake() override;

  // The component named `a_oName` below the contents root, or null.
  template <typename T>
  T* Find(const char* a_oName) const;
  // `a_oButton` runs `a_pAction` on this popup when touched (while it lives).
  template <typename Self>
  void Wire(const eng::Handle<eng::Button>& a_oButton, void (Self::*a_pAction)());
};

#include "platform/core/Node.h"
#include "platform/ui/Button.h"

template <typename T>
T* CSettingPopup::Find(const char* a_oName) const {
  eng::Node* pContents = ContentsRoot();
  eng::Node* pNode = pContents != nullptr ? pContents->FindInSubtree(a_oName) : nullptr;
  return pNode != nullptr ? pNode->GetComponent<T>() : nullptr;
}

template <typename Self>
void CSettingPopup::Wire(const eng::Handle<eng::Button>& a_oButton, void (Self::*a_pAction)()) {
  eng::Button* pButton = a_oButton.Get();
  if (pButton == nullptr) return;
  eng::Handle<Self> oSelf(static_cast<Self*>(this));
  pButton->onClick.AddListener([oSelf, a_pAction] {
    if (Self* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsClose()) (pSelf->*a_pAction)();
  });
}
