#pragma once
// The reward road: a path of points shown after a win. The marker stands on the
// last reward point reached; the first win of a stage walks it on to the next
// reward point, which gives coins, a key or gun pieces. Three keys open the
// roulette. When the marker has arrived the popup offers a retry of the stage or
// the way back to the map.
//
// Layout (the template Prefabs/Popup/Popup_Game_Map): below "obj_points" the
// points in road order, point 0 the start (a road segment), then road segments
// and exactly ten reward points. With s steps taken the reward points are
// numbered (s / 10) * 10 + 0 ... + 9: the road shows the block of ten that holds
// the next step. A step is an entry of Game_Data.game_gift (stage - 1), added
// once per stage. Main thread only; routines and tweens are owned by the popup.
#include <string>
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "framework/shell/popup/CPopup.h"
#include "game/data/GameRecords.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng
class Csv_Row;

// One point of the road: a plain segment (an invisible waypoint) or a reward
// point showing its reward, claimed or not.
class Obj_Point : public CComponent {
 public:
  Obj_Point();

  int road_num = 0;  // index in the road
  int num = 0;       // reward point: its reward-road table row; segment: reward points before it
  eng::Handle<eng::Image> img_my;  // the point's own picture
  eng::Handle<eng::Image> img_check;
  eng::Handle<eng::Image> img_gift_off;
  eng::Handle<eng::Image> img_gift_on;
  eng::Handle<eng::Image> img_key;
  eng::Handle<eng::Image> img_coin;
  eng::Handle<eng::Text> txt_num;  // optional label: the reward's place on the road, from 1
  bool is_road = false;  // authored: true for a road segment
  Gift_Type type = Gift_Type::NONE;
  eng::Color blue;  // tint of a claimed point

  void Init(int _road_num, int _num);
  // Refresh: tint, visibility and the reward markers by kind and claim.
  void Check_Stat();
  // Gives the reward of the point's row.
  void Anim();
  // The road has passed this point: fewer than `num` + 1 steps are not enough.
  bool Is_Claimed() const;
  // The reward-road row of number `num`, or null (a data error, logged).
  static const Csv_Row* Row_Of(int num);

  static constexpr float KEY_FLY_SECONDS = 1.0f;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;

 private:
  void Find_Refs();
  bool m_bFound = false;
};

class CGameRewardPopup : public CPopup {
 public:
  std::vector<eng::Handle<Obj_Point>> obj_points;  // in road order
  eng::Handle<eng::Image> img_my_point;            // the marker
  eng::Handle<eng::Button> btn_retry;
  eng::Handle<eng::Button> btn_main;
  std::vector<eng::Handle<eng::Node>> img_key_ons;  // key slots; the first `key` are lit
  int now = 0;       // steps taken: the length of game_gift
  int road_num = 0;  // the point the marker is on

  static constexpr int BLOCK = 10;  // reward points per road
  static constexpr int ROULETTE_KEYS = 3;
  static constexpr float MOVE_SECONDS = 0.5f;
  static constexpr float WAIT_BEFORE_SEGMENT = 0.5f;
  static constexpr float WAIT_BEFORE_REWARD = 1.5f;

  // The number of the first reward point of the road shown after `steps` steps.
  static constexpr int Block_Base(int steps) { return steps / BLOCK * BLOCK; }

  // Numbers the points, places the marker and starts the march. Once, before Show.
  void Init();
  void Check_Key();
  void Get_Reward(int cnt);
  void Check_Move(int cnt);
  void Retry();
  void Home();
  // The buttons are shown: the march is over.
  bool Is_Done() const { return m_bIsDone; }

  // While the march runs the back key is ignored; afterwards it leads home.
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;

 private:
  eng::Routine Move_Point(float speed);
  void Start_March(float wait);
  void Show_Buttons();
  // The marker's parent-local position of point `index`.
  glm::vec3 Marker_Target(int index) const;
  Obj_Point* Point(int index) const;

  bool m_bIsDone = false;
  eng::RoutineId m_nMarch = 0;
};
