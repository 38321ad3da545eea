#pragma once
// The reward cards: one card per item just received. A gun card's piece bar runs
// up to the new piece count; when it reaches the count the gun table asks for,
// a locked gun is unlocked (saved) and the gun popup presents it. The popup only
// shows and unlocks: the opener credits the pieces, coins and keys before it
// opens. Opened as "Popup_Game_Reward" (reward road, roulette; no gift box) and
// as "Popup_Main_Reward" (a star gift, with the box of index 0 to 2).
//
// Timeline: the box (if any) opens and the cards grow from scale 0, at 1.8 s
// every card's bar runs for 1 s and the close button shows. The back key is
// ignored until then, so no card is left half done. Main thread only.
#include <string>
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "framework/shell/popup/CPopup.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"

namespace eng {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng

class Obj_Reward_Card : public CComponent {
 public:
  eng::Handle<eng::Node> obj_gun;  // gun face
  eng::Handle<eng::Image> img_gun;
  eng::Handle<eng::Text> txt_rank;
  eng::Handle<eng::Slider> slider_val;  // piece bar
  eng::Handle<eng::Text> txt_gun_val;   // held / needed
  eng::Handle<eng::Button> btn_main;    // no handler of its own
  eng::Handle<eng::Image> img_card;     // frame of a locked gun
  eng::Handle<eng::Node> obj_item;      // coin face
  eng::Handle<eng::Image> img_item;
  eng::Handle<eng::Text> txt_item_val;
  eng::Handle<eng::Node> obj_ads;  // advertisement face (hidden on gun and coin cards)
  float myFloat = 0.0f;  // animated bar value
  float end = 0.0f;      // pieces held after the reward
  int clear = 0;         // pieces needed
  EGun _egun = EGun::SNIPER;
  Gun_Data gun_data;  // the card's gun as the record held it at Init
  Gift_Info item;

  static constexpr float BAR_SECONDS = 1.0f;

  void Init(Gift_Info _item);
  // Runs the bar to `end`; at its end unlocks a locked gun that has its pieces.
  void Play_Anim();
  // "held/needed" with the held count in its shortest form ("7/20", "7.5/20").
  static std::string Piece_Txt(float a_fHeld, int a_nNeeded);

 protected:
  void Awake() override;

 private:
  void Find_Refs();
  void Unlock();
  bool m_bFound = false;
  bool m_bIsGun = false;  // a gun card whose gun is in the record
  eng::Tween m_oBar;
};

class CRewardPopup : public CPopup {
 public:
  eng::Handle<eng::Node> obj_cards;
  eng::Handle<eng::Button> btn_main;
  std::vector<eng::Handle<Obj_Reward_Card>> obj_Reward_Cards;
  eng::Handle<eng::Image> img_box_close;
  eng::Handle<eng::Image> img_box_open;
  int m_box = -1;

  static constexpr float CARD_WAIT = 1.8f;
  static constexpr float BOX_OPEN_AT = 0.5f;
  static constexpr float CARDS_GROW_AT = 0.8f;
  static constexpr float CARDS_GROW_SECONDS = 0.5f;

  // "UI_Icon_Box_01_Big_Off" for box 0, closed.
  static std::string Box_Key(int a_nBox, bool a_bIsOpen);

  // Fills the cards (`m_box` -1: no gift box) and starts the timeline. Once, before Show.
  void Init(const std::vector<Gift_Info>& _item, int m_box);
  bool Is_Done() const { return m_bIsDone; }

  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;

 private:
  eng::Routine Co_Cards();
  void Center_Cards(std::size_t a_nShown);
  bool m_bIsDone = false;
  float m_fCardStep = 0.0f;
  float m_fCardMiddle = 0.0f;
};
