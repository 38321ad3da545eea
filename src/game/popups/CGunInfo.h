#pragma once
// One gun card of the gun book, bound to one row of the gun table: rank, name
// and picture, the lock look with the piece bar, the check mark on the equipped
// gun of its kind, the selection frame and the button that equips the gun.
// Elements are found below the card by their exact names. Main thread only.
#include "framework/shell/base/CComponent.h"
#include "game/data/CSVReader.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace eng
class CGunBookPopup;

class CGunInfo : public CComponent {
 public:
  int m_num = 0;
  eng::Handle<eng::Image> img_bg;
  eng::Handle<eng::Text> txt_rank;
  eng::Handle<eng::Image> img_selcet;
  eng::Handle<eng::Image> img_gun;
  eng::Handle<eng::Image> img_use;
  eng::Handle<eng::Node> obj_name;
  eng::Handle<eng::Text> txt_name;
  eng::Handle<eng::Image> img_check;
  eng::Handle<eng::Button> btn_select;
  eng::Handle<eng::Slider> slider_puzzle;
  eng::Handle<eng::Text> txt_puzzle;
  eng::Handle<eng::Image> img_lock;  // lock mark over a locked card (optional in a template)
  bool islock = true;
  EGun eGun = EGun::SHOTGUN;
  bool has_gun_data = false;  // gun_data holds the gun's record
  Gun_Data gun_data;          // a copy of the gun's record as bound by Init

  // The book this card belongs to (set by the book before Init).
  eng::Handle<CGunBookPopup> book;

  void Init(const Csv_Row& row);
  void Set_Up();
  void Select();
  void Change_Gun();
  void Select_Reset();

  // The equipped gun number of `a_eGun` (my_sniper / my_shotgun).
  static int Equipped(EGun a_eGun);
  // The first record of gun (a_eGun, a_nNum) in the progress record, or null.
  static Gun_Data* Find_Gun_Data(EGun a_eGun, int a_nNum);

 private:
  void Find_Refs();
  bool Locked() const;
  bool wired = false;
};
