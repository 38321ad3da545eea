#pragma once
// SubMainSceneManager: the one manager of "01.MainScene". It drives both halves
// of the scene: the main panel (stage map, coins, lives, star gifts, the popups)
// and the game panel (one play of a stage, the in-play gun slots).
//
// One class, one source per concern:
//   SubMainSceneManager.cpp         creation, scene references, buttons, start
//   SubMainSceneManager_Panels.cpp  panel switch, loading overlay, coins, ticker, popups
//   SubMainSceneManager_Lives.cpp   lives and the wall-clock refill countdown
//   SubMainSceneManager_Map.cpp     stage map pages and cells
//   SubMainSceneManager_Gifts.cpp   star gifts
//   SubMainSceneManager_Play.cpp    stage play: start, counters, end of play, clears
//   SubMainSceneManager_Guns.cpp    gun slots, player and display models
//
// Scene references are found once, by exact node name below the scene's roots
// (see Find_Refs); a name missing from the scene leaves its reference empty, and
// every operation skips an empty reference. Timers and routines are owned by
// this component, so they stop with the scene. Main thread only.
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/data/GameRecords.h"
#include "game/main/MainSceneManager.h"
#include "game/play/Play_Timers.h"
#include "game/play/Stage_Rules.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"
#include "platform/core/WallClock.h"

namespace eng {
class Button;
class Camera;
class Image;
class Node;
class ScrollRect;
class Slider;
class Text;
}  // namespace eng
class CPopup;
class CStageInfo;
class CGiftInfo;
class Obj_Gun;
class Follow_Camera;

class SubMainSceneManager : public MainSceneManager {
 public:
  template <typename T>
  using Ref = eng::Handle<T>;
  using NodeRef = eng::Handle<eng::Node>;

  // The live manager of the main scene, or null.
  static inline SubMainSceneManager* instance = nullptr;

  static constexpr int PAGE_STAGES = 20;       // stage cells per map page
  static constexpr int FULL_LIFE = 5;          // a stock above FULL_LIFE - 1 is full
  static constexpr int LIFE_REFILL_MINUTES = 30;
  static constexpr int MAX_CATCH_UP_LIVES = 5;  // refills credited at one start
  static constexpr float LOADING_CLOSE_SECONDS = 2.2f;
  static constexpr float FIRST_START_ADS_TIME = 120.0f;
  static constexpr float LOADING_TITLE_SECONDS = 0.5f;
  static constexpr float LOADING_BAR_MIN_SECONDS = 1.5f;
  static constexpr float LOADING_BAR_MAX_SECONDS = 2.5f;
  static constexpr float COIN_GROW_SECONDS = 0.5f;
  static constexpr float COIN_FLY_SECONDS = 0.5f;
  static constexpr float COIN_COUNT_DELAY = 1.3f;
  // When the k-th coin of a burst (k from 1) starts to grow.
  static constexpr float Coin_Delay(int k) { return 0.1f + 0.2f * static_cast<float>(k); }
  static inline const std::string SOUND_FOLDER = "Sounds/Game/";

  // An effect sound of the game by key ("popup", "coin", "great", "0" ... "10").
  static void Play_FX(const std::string& key);
  // A one-shot 3D sound of the game by key at a world position.
  static void Play_FX_At(const std::string& key, const glm::vec3& pos);

  // ---- panels (scene references, by root) ----
  std::vector<NodeRef> obj_main;  // shown on the main panel, hidden on the game panel
  std::vector<NodeRef> obj_game;  // shown on the game panel, hidden on the main panel
  EPanel ePanel = EPanel::MAIN;
  std::array<std::string, 3> str_loading{"Loading.", "Loading..", "Loading..."};

  Ref<eng::Camera> Scope_Camera;  // Base
  // SubUIRoot
  NodeRef obj_ui_main;
  Ref<eng::Text> txt_main_stage;
  Ref<eng::ScrollRect> scroll_stage;
  NodeRef obj_ui_game;
  Ref<eng::Image> obj_scope;
  Ref<eng::Image> obj_game_cross;
  Ref<eng::Image> obj_game_shotgun;
  // SubLeftUIRoot
  NodeRef obj_left_main;
  Ref<eng::Button> btn_main_stage_prev;
  Ref<eng::Button> btn_main_gun_ads;
  NodeRef obj_left_game;
  // SubRightUIRoot
  NodeRef obj_right_main;
  Ref<eng::Button> btn_main_gun;
  Ref<eng::Button> btn_main_stage_next;
  NodeRef obj_right_game;
  Ref<eng::Button> btn_game_gun;
  NodeRef obj_game_gun_slot;
  Ref<eng::ScrollRect> scroll_game_gun;
  Ref<eng::Button> btn_game_gun_back;
  std::vector<Ref<Obj_Gun>> _Guns;  // every Obj_Gun below "obj_game_gun_slot"
  // SubTopUIRoot
  NodeRef obj_top_main;
  NodeRef obj_coin_anim;
  std::vector<Ref<eng::Image>> coin_anims;  // every image below "obj_coin_anim"
  Ref<eng::Image> img_main_coin;
  Ref<eng::Text> txt_main_coin;
  Ref<eng::Button> btn_main_setting;
  Ref<eng::Button> obj_main_gift_close;
  Ref<eng::Image> img_gift_close_new;
  Ref<eng::Image> img_gift_close_star;
  Ref<eng::Text> txt_gift_close_star;
  NodeRef obj_main_gift_open;
  Ref<eng::Image> img_gift_open_star;
  Ref<eng::Text> txt_gift_open_star;
  Ref<eng::Slider> slider_gift_open;
  std::vector<Ref<CGiftInfo>> obj_gift_open;  // every CGiftInfo below "obj_main_gift_open"
  Ref<eng::Button> btn_gift_close;
  Ref<eng::Text> txt_life_time;
  Ref<eng::Text> txt_life;
  NodeRef obj_top_game;
  Ref<eng::Text> txt_game_stat_score;
  Ref<eng::Slider> slider_game_stat;
  std::vector<Ref<eng::Image>> li_img_stars;  // every image below "obj_star"
  NodeRef obj_game_score;
  Ref<eng::Text> txt_game_score;
  NodeRef obj_game_time;
  Ref<eng::Slider> slider_game_time;
  Ref<eng::Text> txt_game_time;
  Ref<eng::Button> btn_game_setting;
  Ref<eng::Text> txt_game_bullet;
  // SubTopmostUIRoot: the loading overlay
  Ref<eng::Image> img_loading;
  Ref<eng::Slider> slider_loading;
  Ref<eng::Text> txt_loading_title;
  // SubBase, SubObjRoot, SubObjBase
  Ref<Follow_Camera> Bullet_Camera;
  NodeRef obj_player;
  std::vector<NodeRef> obj_sniper_model;    // "sniper_model_<i>", one per sniper row of the gun table
  std::vector<NodeRef> obj_shotgun_model;   // "shotgun_model_<i>", one per shotgun row
  std::vector<NodeRef> obj_map_model;       // "map_<i>" up to the first missing name
  std::vector<NodeRef> obj_pos;             // every node below "obj_pos", depth-first
  std::vector<NodeRef> obj_sniper_player;   // "sniper_<i>" up to the first missing name
  std::vector<NodeRef> obj_shotgun_player;  // "shotgun_<i>" up to the first missing name

  // ---- play fields ----
  int my_stage = 0;
  bool Stage_Anim = false;
  bool scope = false;
  bool is_conti = false;
  int zoom = 0;
  int speed = 0;
  float reload = 0.0f;
  int shotgun_bullet = 0;
  int action_bullet = 0;
  EGun map_egun = EGun::SHOTGUN;
  EMode map_emode = EMode::NORMAL;
  NodeRef player;
  NodeRef select_model;
  float m_ads_time = 0.0f;  // full-screen advertisement cool-down, seconds
  bool has_Buf = false;     // _Buf holds this stage's slot result
  Rule_Buf _Buf;
  std::vector<NodeRef> spawns;
  int m_stage_bullet = 0;
  float m_stage_score = 0.0f;
  int m_score = 0;
  float game_time = 0.0f;

  // ---- lives ----
  eng::SystemTime d_ads{};  // due time of the running refill countdown
  std::string s_ads;        // the due time as text, as last read or written
  bool islife = false;      // the refill countdown is running

  // ---- stage map ----
  std::vector<Ref<CStageInfo>> cStageInfos;  // every cell of every page

  // ---- panels, overlay, coins, ticker (_Panels) ----
  void Changer_Panel(EPanel _ePanel, bool isloading);
  void FadeInLoading();
  void FadeOutLoading();
  void Set_Main_Coin_Txt();
  void Coin_Anim(glm::vec3 pos);
  // Crosshair on or off (the play half owns it).
  void Cross_OnOff(bool isOn);

  // ---- popups (_Panels). Each returns the opened popup, or null when its
  // template is missing (logged; nothing opens). ----
  CPopup* Open_Popup_Game_Setting();
  CPopup* Open_Popup_Main_Setting();
  CPopup* Open_Popup_Stage(int m_stage);
  CPopup* Open_Popup_Rule_Reward(int _stage);
  CPopup* Open_Popup_Game_Result();
  CPopup* Open_Popup_Game_Fail();
  CPopup* Open_Popup_Game_Chance();
  CPopup* Open_Popup_Game_Map();
  CPopup* Open_Popup_Game_Reward(const std::vector<Gift_Info>& _item);
  CPopup* Open_Popup_Main_Reward(const std::vector<Gift_Info>& _item, int box_num);
  CPopup* Open_Popup_Roulette();
  CPopup* Open_Popup_Gun_Book();
  CPopup* Open_Popup_Gun(EGun eGun, int _num);
  CPopup* Open_Popup_Main_Ads();
  // A tapped stage cell: its stage popup, or a direct start when that popup's
  // template is not there.
  void Tap_Stage(int m_stage);

  // ---- lives (_Lives) ----
  void In_Life();
  void Check_Life();
  void Minus_Life();
  void Set_Life_Txt();
  // The countdown text for the time left: "mm:ss", 00:00 once due.
  static std::string Life_Time_Txt(std::chrono::seconds a_oLeft);

  // ---- stage map (_Map) ----
  void Set_Stage_Info();
  void Move_Page(bool isnext);
  void Check_Page();
  void Page_Txt();
  void Check_Stage_Aime();
  // The cell of stage `stage`, or null.
  CStageInfo* Find_Stage_Info(int stage) const;
  // Number of map pages for `stages` stages: stages / 20, at least 1.
  static int Page_Count(int stages);
  // The map to the page of the next stage to play, then the page buttons and text.
  void Show_Next_Page();
  static constexpr const char* STAGE_PAGE_PATH = "Prefabs/Main/obj_stage";

  // ---- star gifts (_Gifts) ----
  void Set_Gift();
  void Set_Gift_Txt();
  void Set_Gift_Slider();
  void Gift_Popup(bool isOpen);
  void Check_New();
  // Star total: the best stars of every cleared stage.
  static int Star_Total();
  // The first gift number of the set the panel shows: after the last complete
  // set of claims, or the table's last set once it has no further one.
  static int Gift_Base();
  static constexpr int GIFT_SET = 3;

  // ---- stage play (_Play) ----
  void Start_Game(int m_stage);
  void Retry_Game();
  void Back_Main();
  void Set_Stage();
  void Set_Stage_Data();
  void Spawn_Obj();
  void Spawn(const Spawn_Info& info);
  void Move_Camera();
  void Change_Bullet();
  void Add_Bullet();
  void Check_Game(int score);
  void Move_Score(int score);
  void Check_End_Game();
  void CHeck_End_Time();
  float score_percent() const;
  void Set_Stage_Bullet_Txt();
  void Set_Stage_Score_Txt();
  void Set_Stage_Score_Slider();
  void Set_Stage_time();
  void Set_Slider_Time();
  void Set_Target(eng::Node* bullet);
  void End_Target();
  void Hit_Bullet();
  void Hit_Object();
  void Save_Clear(int _star, bool _crown);
  // The aiming component's play state (LOAD, PLAY, PAUSE); no effect while the
  // aiming component is absent.
  void Set_Game_Stat(EGameStat eGame);

  // ---- gun slots and models (_Guns) ----
  void Set_Game_Gun_Slot();
  void Set_Game_Gun_Slot_Check();
  void Change_Player(EGun eGun, int _num, bool isChange);
  void Scroll_Game_Gun(bool isopen);
  void Change_Model(EGun eGun, int _num);
  // Gives `pNode`'s mesh renderer gun `_num`'s own model (display or first
  // person); when that model is missing, the kind's base model, logged once per node.
  static void Use_Gun_Model(eng::Node* pNode, EGun eGun, int _num, bool firstPerson);

  // ---- stage play: additions of the play half (keep together) ----
  // The aiming view: scope overlay or player root, and the camera's field of view.
  void Scope_On();
  void Scope_Off();
  // Runs `a_oCallback` after `a_fSeconds` of game time, as part of the current
  // play: leaving the play (home, retry, a new start) or deciding it drops it.
  void Play_After(float a_fSeconds, std::function<void()> a_oCallback);
  // A play is running: started and neither decided nor left.
  bool Is_Play_Live() const { return play_live; }
  // The ends the current play reached, in order (CHANCE, then FAIL or
  // SUCCESS); a new start empties it.
  const std::vector<stage_rules::EEnd>& Play_Results() const { return play_results; }
  // The TIME countdown is running (at most one per play).
  bool Is_Countdown_Running() const { return timer_routine != 0; }
  // The full-screen advertisement after a win (the success popup, 2.5 s after
  // it opens): counts the win when the ads manager's full-screen switch is on
  // and the cool-down is over; the third such win shows an advertisement and
  // restarts the cool-down at 30 s. Returns true when one was asked for.
  bool Count_Win_For_Ads();
  // The back key with no popup open: on the main panel (no loading overlay) it
  // asks whether to leave the game.
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;
  // Shows the full-screen advertisement; empty: the ads manager's (kind ADMOB).
  static inline std::function<void()> Show_Fullscreen_Ads;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Creation steps, in order (base file).
  void Find_Refs();
  // The references of the play half's own component kinds (Bullet_Camera, _Guns):
  // found by the play half (_Guns), called from Find_Refs.
  void Find_Play_Refs();
  void Wire_Buttons();
  void Show_Banner();
  void Check_First_Start();
  // The overlay's close, 2.2 s after it was shown.
  void Close_Loading();

  // Routines (owned by this component).
  eng::Routine Co_Loading();
  eng::Routine Co_NumberCounting(int target, float current);
  eng::Routine Co_Login();
  eng::Routine Co_Life();
  eng::Routine Co_Timer();

  // Opens popup T from `path` under the popup root at the popup position, then
  // `init(popup)` and Show; null (logged) when the template is missing.
  template <typename T, typename Init>
  CPopup* Open_Popup(const char* name, const char* path, Init&& init);

  eng::RoutineId loading_routine = 0;
  eng::RoutineId life_routine = 0;
  eng::RoutineId timer_routine = 0;
  eng::Tween loading_bar;
  eng::Tween loading_close;

  // ---- stage play: additions of the play half (keep together) ----
  void Leave_Play();       // cancels everything the play scheduled
  void Decide_Play();      // the play has its result: no more countdown or chain
  void Start_Countdown();
  void Stop_Countdown();
  void Refresh_Stage_Cells();
  const Stage_Data* Current_Stage() const;
  std::vector<eng::Node*> Spawn_Points() const;
  Play_Timers play_timers;
  bool play_live = false;
  bool countdown_hold = false;  // the second-chance popup is open
  eng::Tween score_slider;
  std::vector<stage_rules::EEnd> play_results;
};
