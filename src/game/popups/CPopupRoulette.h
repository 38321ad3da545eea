#pragma once
// The roulette, the prize of three keys: a wheel of eight prize cells filled
// from the roulette table for the player's band of ten stages, spun three times.
// The three winning cells are drawn before the first spin, all different; each
// spin starts 112.5 degrees past its cell at 10 degrees a frame, slows by a
// factor 0.99 a frame and stops when the turn falls to 0.01 degrees (687 frames,
// about one degree before the cell's middle); the skip button lands on the
// middle at once. The motion is counted in frames, not time. The keys are spent
// when the popup starts; the prizes are credited after the third spin and shown
// as reward cards. Main thread only.
#include <array>
#include <vector>

#include "framework/shell/popup/CPopup.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class CPopupRoulette : public CPopup {
 public:
  static constexpr int CELLS = 8;
  static constexpr int SPINS = 3;
  static constexpr float CELL_DEGREES = 45.0f;
  static constexpr float HALF_CELL = 22.5f;
  static constexpr float SPIN_START_OFFSET = 90.0f;  // degrees past the cell a spin starts at
  static constexpr float IDLE_SPEED = 0.2f;
  static constexpr float SPIN_SPEED = 10.0f;
  static constexpr float SLOWING = 0.99f;
  static constexpr float STOP_SPEED = 0.01f;
  static constexpr float SPIN_WAIT = 1.5f;

  float rotSpeed = 0.0f;
  E_Roulette e_stat = E_Roulette::Wait;
  std::vector<eng::Handle<eng::Node>> obj_gun;   // per cell: "img_gun"
  std::vector<eng::Handle<eng::Node>> obj_coin;  // per cell: "img_coin"
  std::vector<eng::Handle<eng::Node>> obj_val;   // per cell: "txt_roulette"
  std::vector<eng::Handle<eng::Node>> obj_line;  // per cell: "img_line"
  eng::Handle<eng::Node> roulette;
  eng::Handle<eng::Button> btn_close;
  eng::Handle<eng::Button> btn_skip;
  eng::Handle<eng::Text> txt_key;
  int Selet_Num = 0;
  std::array<int, CELLS> items{};  // Gift_Type per cell
  std::array<int, CELLS> guns{};
  std::array<int, CELLS> vals{};
  std::vector<int> num;     // cells not yet drawn
  std::vector<int> select;  // the drawn cells, in drawing order
  int key = SPINS;          // spins left

  // The band of stages a stage belongs to: (stage - 1) / 10.
  static constexpr int Band(int a_nStage) { return (a_nStage - 1) / 10; }
  // The wheel's rotation with cell `cell` under the pointer (its middle).
  static constexpr float Cell_Middle(int a_nCell) { return a_nCell * CELL_DEGREES + HALF_CELL; }

  // Spends the keys, draws the three cells and starts the first spin. Once, before Show.
  void Init();
  void Skip();
  void Set_Key();
  void Result();
  // The prizes are credited and the cards asked for.
  bool Is_Done() const { return m_bIsDone; }

  // The back key is ignored until the prizes are credited.
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Fill_Cells();
  eng::Routine Co_Spin();
  void Set_Wheel(float a_fDegrees);

  bool m_bIsDone = false;
};
