#pragma once
// CGiftInfo: one star-gift box of the open gift panel. Locked (stars short of
// its threshold: a tap shows its reward preview), ready (the "new" marker: a
// tap claims it) or claimed (opened icon: a tap shows the preview).
#include <string>

#include "framework/shell/base/CComponent.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"

namespace eng {
class Image;
class Node;
class Text;
}  // namespace eng

class CGiftInfo : public CComponent {
 public:
  // The preview bubble shown now, across all boxes.
  static inline eng::Handle<eng::Node> open;

  int m_num = 0;
  int m_box = 0;
  EGun reward_gun = EGun::SNIPER;
  Gift_Type reward_type = Gift_Type::NONE;
  int reward_val = 0;
  int gun_num = 0;
  int clear = 0;
  bool has_row = false;  // the star-gift table has gift m_num
  EGun _egun = EGun::SHOTGUN;
  eng::Handle<eng::Image> img_gift_close;
  eng::Handle<eng::Text> txt_gift_close;
  eng::Handle<eng::Node> obj_reward;
  eng::Handle<eng::Image> img_item;
  eng::Handle<eng::Text> txt_reward;
  eng::Handle<eng::Node> obj_gift_new;

  int Clear() const { return clear; }
  int Num() const { return m_num; }
  bool Is_New() const;

  // Box `_num` (0 to 2) of the current set; the second argument is not used.
  void Init(int _num, int _box_num);
  void Check_New();
  void Reward_Popup(bool isopen);
  void Get_Gift();
  // "UI_Icon_Box_0N_Off_Small" / "_On_Small" for box `box` (0 to 2).
  static std::string Box_Key(int box, bool opened);

 private:
  void Find_Refs();
};
