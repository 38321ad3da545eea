#pragma once
// CStagePopup: the popup before a stage. It shows the stage number, the play and
// close buttons and a slot of four prizes from the slot table (the rows of the
// stage's parity). From stage 5 on, tapping the slot plays a rewarded
// advertisement; the slot then spins to a random prize, which is stored as the
// stage's Rule_Buf in the progress record, and the popup closes and opens the
// rule reward popup. A stage that already has a stored prize shows that prize
// in the prize panel instead of the slot.
//
// Strip geometry, in the local units of the strip's parent: cell pitch 100, one
// cycle every 400, heights 55 and 455 show the same picture. The strip's six
// cells show prizes `num` = {1, 2, 3, 0, 1, 2}; a spin to prize k starts at
// height k * 100 + 105 and, after 56 steps of 25, stops at Spin_End(k).
//
// Idle, the reel runs at `slot_speed` units a second on average but moves in
// ticks: it rests with a whole cell in its window and glides to the next one in
// the last IDLE_GLIDE part of each pitch (Idle_Shown), so a still window never
// shows two half cells.
//
// Created by SubMainSceneManager::Open_Popup_Stage, which calls Init once before
// Show. Callbacks hold handles to the popup. Main thread only.
#include <array>
#include <vector>

#include "framework/shell/popup/CPopup.h"
#include "game/data/CSVReader.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng
class CAdsManager;
struct STAdsRewardItem;

class CStagePopup : public CPopup {
 public:
  static constexpr int SLOT_STAGE = 5;   // the first stage whose slot spins
  static constexpr int PRIZES = 4;
  static constexpr float CELL_PITCH = 100.0f;
  static constexpr float WRAP_AT = 55.0f;    // a height at or below this wraps ...
  static constexpr float WRAP_TO = 455.0f;   // ... to this one (same picture)
  static constexpr float SPIN_BASE = 105.0f;
  static constexpr float SPIN_STEP = 25.0f;
  static constexpr int SPIN_STEPS = 56;
  static constexpr float SPIN_STEP_WAIT = 0.001f;
  static constexpr float SELECT_WAIT = 0.5f;
  static constexpr float IDLE_GLIDE = 0.3f;  // part of a pitch spent gliding

  // The slot table's selector of a stage: 1 for odd stages, 0 for even ones.
  static int Selector(int stage) { return stage & 1; }
  // The four prizes of `stage`: the rows of `table` whose `num` is the stage's
  // selector, in file order. Prizes without a row are of kind NONE; rows past
  // the fourth and rows with a missing or non-integer cell are skipped (logged).
  static std::array<Gift_Info, PRIZES> Prizes_Of(const Csv_Table& table, int stage);
  // The strip height after one step down by `by`, wrapped into (55, 455].
  static float Step_Down(float height, float by);
  // Where a spin to prize `select` starts and where it stops.
  static float Spin_Start(int select) { return static_cast<float>(select) * CELL_PITCH + SPIN_BASE; }
  static float Spin_End(int select);
  // The strip height shown for the idle reel's running height `height` (in
  // (55, 455]): the cell centre it rests on, or on its way to the next one.
  // Always in (55, 455] and continuous across the wrap.
  static float Idle_Shown(float height);

  int m_stage = 0;
  eng::Handle<eng::Button> btn_close;
  eng::Handle<eng::Button> btn_play;
  eng::Handle<eng::Text> txt_level;
  E_Roulette e_stat = E_Roulette::Wait;
  eng::Handle<eng::Node> obj_slot_items;
  std::vector<eng::Handle<eng::Image>> img_slot_items;
  std::vector<eng::Handle<eng::Text>> txt_slot_items;
  eng::Handle<eng::Button> obj_slot;
  eng::Handle<eng::Node> gift_item;
  std::vector<eng::Handle<eng::Node>> img_gift_items;
  eng::Handle<eng::Node> obj_lock;
  eng::Handle<eng::Node> obj_unlock;
  eng::Handle<eng::Node> img_slot_select;
  std::array<int, PRIZES> items{};
  std::array<int, PRIZES> guns{};
  std::array<int, PRIZES> vals{};
  float slot_speed = 1.0f;
  std::array<int, 6> num{1, 2, 3, 0, 1, 2};
  int Selet_Num = 0;

  void Init(int _stage);
  // The slot button: a rewarded advertisement from stage 5 on, nothing below it
  // or once the spin has begun.
  void Touch_Slot();
  // Starts the spin, whatever the ad reports (a spin already begun stays the one).
  void Reward_Item(CAdsManager* adsManager, const STAdsRewardItem& sItem, bool isAdsOk);
  // Stores the won prize, closes and opens the rule reward popup.
  void Result();

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  eng::Routine Co_Spin();
  float m_fIdleHeight = 0.0f;   // the idle reel's running height
  bool m_bIsIdleRunning = false;  // m_fIdleHeight taken from the strip
  void Draw_Prize(int prize, eng::Image* image, eng::Text* text) const;
};
