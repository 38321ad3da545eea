#pragma once
// Obj_Gun: one in-play gun slot. Init binds it to a gun (icon, rank text in the
// rank colour, the equipped marker) and gives the slot's button one action,
// equipping that gun. Lives on the slot node below "obj_game_gun_slot".
// Main thread only.
#include "framework/shell/base/CComponent.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class Obj_Gun : public CComponent {
 public:
  static inline eng::Handle<Obj_Gun> select;  // kept for the authored content; unused

  eng::Handle<eng::Image> img_game_gun;
  eng::Handle<eng::Text> txt_game_gun_rank;
  eng::Handle<eng::Image> img_game_gun_select;
  EGun eGun = EGun::SNIPER;
  int _num = 0;

  // `a_bIsChange`: equipping remembers the choice (the player's own guns) or
  // not (a gun lent by the slot for this play).
  void Init(EGun a_eGun, int a_nNum, bool a_bIsChange);
  // The equipped marker: shown when this slot's gun is the saved selection.
  void Check();

 private:
  void Find_Children();
};
