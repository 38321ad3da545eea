/*
 * Draws and toggles two mute switches whose state lives in DataManager::Player_Data, not in the
 * popup. Awake finds the elements and wires the buttons, Init brings the sound manager in line
 * with the flags, and a tap flips one flag, saves it, passes it on and redraws that switch from
 * the record.
 */
#include "game/popups/CSettingPopup.h"

#include "framework/shell/sound/CSndManager.h"
#include "game/data/DataManager.h"
#include "platform/ui/Image.h"

namespace {

// The switch's sprite and which of its two icons shows.
void Show_Switch(eng::Button* a_pButton, eng::Image* a_pOn, eng::Image* a_pOff, bool a_bIsMute) {
  // Each part is optional: a missing button or icon is skipped and the rest still updates. With
  // a_bIsMute true the off icon shows and the on icon hides.
  if (a_pButton != nullptr) {
    if (auto* pImage = a_pButton->GetNode()->GetComponent<eng::Image>())
      pImage->SetSprite(a_bIsMute ? CSettingPopup::SPRITE_OFF : CSettingPopup::SPRITE_ON);
  }
  if (a_pOn != nullptr) a_pOn->GetNode()->SetActive(!a_bIsMute);
  if (a_pOff != nullptr) a_pOff->GetNode()->SetActive(a_bIsMute);
}

}  // namespace

void CSettingPopup::Awake() {
  CPopup::Awake();
  btn_close = Find<eng::Button>("btn_close");
  btn_music = Find<eng::Button>("btn_music");
  btn_effect = Find<eng::Button>("btn_effect");
  img_music_on = Find<eng::Image>("img_music_on");
  img_music_off = Find<eng::Image>("img_music_off");
  img_effect_on = Find<eng::Image>("img_effect_on");
  img_effect_off = Find<eng::Image>("img_effect_off");
  // Wire reads the handle at the call, so it must come after Find; an empty handle gets no
  // listener.
  Wire(btn_close, &CPopup::OnTouchCloseBtn);
  Wire(btn_music, &CSettingPopup::Music);
  Wire(btn_effect, &CSettingPopup::Effect);
}

void CSettingPopup::Init() {
  // The flags may come from a player record written by an earlier run, which
  // nothing applied at start: the switches show what is really playing.
  CSndManager& oSnd = CSndManager::Inst();
  if (oSnd.IsMuteBGSnd() != DataManager::Player_Data.b_Mute_Snd) oSnd.SetIsMuteBGSnd(DataManager::Player_Data.b_Mute_Snd);
  if (oSnd.IsMuteFXSnds() != DataManager::Player_Data.b_Mute_Efx)
    oSnd.SetIsMuteFXSnds(DataManager::Player_Data.b_Mute_Efx);
  Set_Music();
  Set_Effect();
}

void CSettingPopup::Set_Music() {
  Show_Switch(btn_music.Get(), img_music_on.Get(), img_music_off.Get(), DataManager::Player_Data.b_Mute_Snd);
}

void CSettingPopup::Set_Effect() {
  Show_Switch(btn_effect.Get(), img_effect_on.Get(), img_effect_off.Get(), DataManager::Player_Data.b_Mute_Efx);
}

void CSettingPopup::Music() {
  // A reference into the record, so the flip is already in place when Save_Game_Data runs and when
  // Set_Music reads the flag back.
  bool& bMute = DataManager::Player_Data.b_Mute_Snd;
  bMute = !bMute;
  DataManager::Save_Game_Data();
  CSndManager::Inst().SetIsMuteBGSnd(bMute);
  Set_Music();
}

void CSettingPopup::Effect() {
  bool& bMute = DataManager::Player_Data.b_Mute_Efx;
  bMute = !bMute;
  DataManager::Save_Game_Data();
  CSndManager::Inst().SetIsMuteFXSnds(bMute);
  Set_Effect();
}
