#pragma once
// CStageInfo: one stage cell of the map. Shows the stage number, the gun kind,
// the stars earned and whether the stage is open; its button (on the same
// node) opens the stage. Obj_Stage: one map page of 20 cells.
#include <string>
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class CStageInfo : public CComponent {
 public:
  static constexpr const char* SNIPER_ICON = "UI_Icon_Bullets";
  static constexpr const char* SHOTGUN_ICON = "UI_Icon_Bullseye-arrow";

  int m_stage = 0;
  eng::Handle<eng::Image> img_bg;
  eng::Handle<eng::Image> img_type;
  eng::Handle<eng::Image> img_pick;
  eng::Handle<eng::Text> txt_stage_level;
  std::vector<eng::Handle<eng::Image>> img_stars;
  std::vector<eng::Handle<eng::Image>> img_stars_bg;

  // Binds the cell to stage `_stage`; a stage the list lacks hides the cell.
  void Init(int _stage);
  // Stars and the open state again (after a play).
  void Set_Info();
  void Set_Star();
  void Set_Bg();
  // Open exactly when the stage is at most one past the number of clears.
  static bool Is_Open(int stage, int clears) { return stage <= clears + 1; }

 protected:
  void Awake() override;

 private:
  void Find_Refs();
  bool m_bFound = false;
};

class Obj_Stage : public CComponent {
 public:
  // Page `num`: its background by the map of its first stage, and stages
  // num * 20 + 1 ... num * 20 + 20 on its cells in depth-first order.
  void Init(int num);
  // "Bg_Level_NN": one background for every four maps.
  static std::string Bg_Key(int map);
};
