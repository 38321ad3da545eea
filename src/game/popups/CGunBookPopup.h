#pragma once
// The gun book: the collection of every gun of the gun table in two tabs
// (sniper rifles, shotguns), each a scrolling list of cards (CGunInfo) under
// the details of the selected gun (rank, name, stat lines and stat bars).
// Selecting a card puts the gun's model on the main screen's stand; a drag
// anywhere spins it, and the spin decays towards a slow idle turn. Elements are
// found once, when the component is created, below the contents root by their
// exact names. Main thread only.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/shell/popup/CPopup.h"
#include "game/data/CSVReader.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
class Node;
class ScrollRect;
class Slider;
class Text;
class Toggle;
}  // namespace eng
class CGunInfo;

// The stat lines and bars of one gun as the book and the ad reward popup show them.
struct Gun_Stats {
  std::string reload, speed, zoom;  // sniper lines
  std::string bullet, range;        // shotgun lines
  // Bars: value and maximum (sniper reload, speed, zoom; shotgun bullet, range).
  float reload_val = 0, reload_max = 2.5f, speed_val = 0, speed_max = 1025, zoom_val = 0, zoom_max = 125;
  float bullet_val = 0, bullet_max = 16, range_val = 0, range_max = 14;
};

class CGunBookPopup : public CPopup {
 public:
  static constexpr float SPIN_LIMIT = 3.0f;
  static constexpr float IDLE_SPIN = 0.2f;
  static constexpr float SMOOTH_TIME = 1.0f;

  eng::Handle<eng::Button> btn_back;
  eng::Handle<eng::Text> txt_coin;
  eng::Handle<eng::Button> btn_info;
  eng::Handle<eng::Node> obj_sniper_info;
  eng::Handle<eng::Text> txt_rank;
  eng::Handle<eng::Text> txt_name;
  eng::Handle<eng::Text> txt_reload;
  eng::Handle<eng::Text> txt_speed;
  eng::Handle<eng::Text> txt_zoom;
  eng::Handle<eng::Node> obj_shotgun_info;
  eng::Handle<eng::Text> txt_bullet;
  eng::Handle<eng::Text> txt_range;
  eng::Handle<eng::Node> obj_slider_sniper;
  eng::Handle<eng::Slider> slider_reload;
  eng::Handle<eng::Slider> slider_speed;
  eng::Handle<eng::Slider> slider_zoom;
  eng::Handle<eng::Node> obj_slider_shotgun;
  eng::Handle<eng::Slider> slider_bullet;
  eng::Handle<eng::Slider> slider_range;
  eng::Handle<eng::Toggle> btn_sniper;
  eng::Handle<eng::Toggle> btn_shotgun;
  eng::Handle<eng::ScrollRect> scroll_spnier;
  std::vector<eng::Handle<CGunInfo>> sniper_infos;
  eng::Handle<eng::ScrollRect> scroll_shotgun;
  std::vector<eng::Handle<CGunInfo>> shotgun_infos;
  eng::Handle<CGunInfo> select_sniper;
  eng::Handle<CGunInfo> select_shotgun;
  // The stand window's picture of the shown gun (the layout may leave it out).
  eng::Handle<eng::Image> img_show;
  float r_speed = 0.1f;
  glm::vec3 start_pos{0.0f};
  bool isTouch = false;

  void Init();
  void Set_Info(EGun eGun, int _num);
  void Set_Gun_Info();
  void Change_Model(EGun eGun, int _num);
  void Open_Info();
  void Change_Info();

  // One frame of the model spin: pointer state, pointer x and the frame time.
  void Spin(bool a_bIsDown, bool a_bIsUp, glm::vec2 a_stPointer, float a_fDeltaTime);
  // The spin rate after one frame (pointer down / up this frame, pointer
  // position, frame time); `a_rbIsTouch` and `a_rstStart` are the drag's state.
  static float Spin_Rate(float r, bool& a_rbIsTouch, glm::vec3& a_rstStart, bool a_bIsDown, bool a_bIsUp,
                         glm::vec2 a_stPointer, float dt);
  // Turns the main screen's display model about its up axis by `a_fDegrees`.
  static void Turn_Model(float a_fDegrees);
  // The damping step: the velocity of a critically damped smoothing towards the
  // idle spin in r's direction (0 counts as negative).
  static float Damp(float r, float dt);
  // The stat lines and bars of a gun-table row of kind `a_eGun`.
  static Gun_Stats Stats(EGun a_eGun, const Csv_Row& a_oRow);
  // A number cell read as an integer (a real is truncated); 0, logged, when the
  // row lacks it or holds a text.
  static int Int_Cell(const Csv_Row& a_oRow, const char* a_oColumn);
  // A number cell read as a real; 0, logged, when missing or a text.
  static float Real_Cell(const Csv_Row& a_oRow, const char* a_oColumn);
  // A real in its default text form (at most 7 significant digits: 15, 0.1).
  static std::string Real_Txt(float a_fValue);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void On_Tab(bool ison);
  bool Sniper_Tab() const;
};
