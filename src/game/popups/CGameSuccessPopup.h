#pragma once
// CGameSuccessPopup: the win of a stage. Init records the clear and the coins at
// once (saved, so closing the app during the animation keeps them), then plays
// a timeline: the stars at 0.5, 1.0 and 1.5 s, the coin count-up at the end of
// the stars (1.0 s, or 1.5 s with the third star), and at 2.5 s the popup moves
// on: the full-screen advertisement rule, its close and the reward road.
//
// Created by SubMainSceneManager::Open_Popup_Game_Result, which calls Init once
// before Show. The timeline and the count-up belong to the popup and stop with
// it. The back key does nothing here: the popup moves on by itself. Main
// thread only.
#include <array>
#include <vector>

#include "framework/shell/popup/CPopup.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
struct Rule_Buf;

class CGameSuccessPopup : public CPopup {
 public:
  static constexpr int COINS_PER_STAR = 110;
  static constexpr float TIMELINE_START = 1.0f;
  static constexpr std::array<float, 3> STAR_AT{0.5f, 1.0f, 1.5f};
  static constexpr std::array<float, 3> STAR_FROM{1.0f, 1.5f, 1.0f};
  static constexpr std::array<float, 3> STAR_TO{0.75f, 1.0f, 0.75f};
  static constexpr float STAR_SECONDS = 0.5f;
  static constexpr float COUNT_SECONDS = 0.6f;
  static constexpr float MOVE_ON_AT = 2.5f;

  // The coins of a win: multiplier x stars x 110.
  static int Coins_Of(int multiplier, int stars) { return multiplier * stars * COINS_PER_STAR; }
  // The coin multiplier of a play: a coin slot prize's amount, else 1.
  static int Multiplier_Of(bool hasBuf, const Rule_Buf& buf);

  std::vector<eng::Handle<eng::Image>> stars;
  eng::Handle<eng::Text> txt_score;
  eng::Handle<eng::Text> txt_coin;
  int star = 0;

  void Init();
  // The coins the count-up runs to (set by Init).
  int Coin_Target() const { return coin_target; }

  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;

 private:
  void Show_Star(std::size_t i);
  void Move_On();
  eng::Routine Co_Count(int target);

  int coin_target = 0;
  eng::Sequence timeline;
};
