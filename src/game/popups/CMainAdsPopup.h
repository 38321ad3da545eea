#pragma once
// The ad reward popup: the offers of the ads table as pages; every rewarded ad
// watched on the first page gives one piece of its gun and its coins and starts
// a cooldown (stored in Game_Data.ads_date_time, so it survives restarts). When
// the pieces reach the offer's count the gun is unlocked, the gun popup shows it
// and the next offer moves up; the popup closes once no offer is left. Later
// pages are previews behind a lock. The offered gun's model can be spun as in
// the gun book. Main thread only.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/popup/CPopup.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"
#include "platform/core/WallClock.h"

namespace eng {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace eng

class CMainAdsPopup : public CPopup {
 public:
  eng::Handle<eng::Button> btn_back;
  eng::Handle<eng::Text> txt_coin;
  eng::Handle<eng::Button> btn_info;
  eng::Handle<eng::Text> txt_rank;
  eng::Handle<eng::Text> txt_name;
  eng::Handle<eng::Button> btn_get;
  eng::Handle<eng::Node> obj_time;
  eng::Handle<eng::Text> txt_time;
  eng::Handle<eng::Node> obj_ads;
  eng::Handle<eng::Node> obj_lock;
  eng::Handle<eng::Button> btn_prev;
  eng::Handle<eng::Button> btn_next;
  eng::Handle<eng::Slider> slider_ads;
  eng::Handle<eng::Text> txt_puzzle;
  eng::Handle<eng::Text> txt_ads_coin;
  std::vector<eng::Handle<eng::Image>> img_items;
  std::vector<eng::Handle<eng::Image>> img_arrows;
  eng::Handle<eng::Node> obj_sniper_info;
  eng::Handle<eng::Text> txt_reload;
  eng::Handle<eng::Text> txt_speed;
  eng::Handle<eng::Text> txt_zoom;
  eng::Handle<eng::Node> obj_shotgun_info;
  eng::Handle<eng::Text> txt_bullet;
  eng::Handle<eng::Text> txt_range;
  eng::Handle<eng::Image> img_show;  // the stand window's picture (the layout may leave it out)
  std::vector<Ads_Info> ads_Infos;
  int select_num = 0;
  std::string s_ads;
  float r_speed = 0.1f;
  glm::vec3 start_pos{0.0f};
  bool isTouch = false;
  eng::SystemTime d_ads{};

  void Init();
  void Set_Info(const Ads_Info& _info);
  void Set_Title();
  void Set_Title_Color();
  void Set_Slider(int val, int max_val);
  void Move_Page(bool isnext);
  void Check_Page();
  bool Check_Ads() const;
  void Set_Ads(bool isads);
  void Get_Item();
  void Reward_Item(CAdsManager* adsManager, const STAdsRewardItem& sItem, bool isAdsOk);
  void Change_Model(EGun eGun, int _num);
  void Open_Info();
  void Change_Info();

  // The countdown text of the time left: minutes (0 to 59) and seconds, "mm:ss".
  static std::string Time_Txt(std::chrono::seconds a_oLeft);
  // One frame: the model spin, then the countdown.
  void Tick(bool a_bIsDown, bool a_bIsUp, glm::vec2 a_stPointer, float a_fDeltaTime);

 protected:
  void Awake() override;
  void Update() override;

 private:
  const Ads_Info* Shown_Offer() const;
  // The layout's x of each page mark and arrow: Set_Title centres the shown ones.
  std::vector<float> m_oItemHomeX;
  std::vector<float> m_oArrowHomeX;
};
