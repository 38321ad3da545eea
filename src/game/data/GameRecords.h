#pragma once
// The game's shared records and enumerations. They are plain data: every field
// name is also the JSON key under which the save files and the stage list store
// it, and the declaration order is the order in which the fields are written
// (game/data/RecordJson.h). Enumerations are written as their numbers and may
// hold numbers outside their named values when a file says so.
//
// Ownership: the current records live in DataManager; a record added to a list
// (a Clear_Data, Gun_Data, Rule_Buf) is owned by that list. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

static_assert(sizeof(int) == 4, "records store 32-bit integers");

enum class EGun : int32_t { SNIPER = 0, SHOTGUN = 1 };
enum class EMode : int32_t { NORMAL = 0, TIME = 1 };
enum class Gift_Type : int32_t { NONE = 0, SNIPER = 1, SHOTGUN = 2, COIN = 3, KEY = 4, ADS = 5 };
enum class EGameStat : int32_t { LOAD = 0, PLAY = 1, PAUSE = 2 };
enum class EPanel : int32_t { MAIN = 0, GAME = 1, LOAD = 2 };
enum class E_Roulette : int32_t { Skip = 0, Start = 1, End = 2, Wait = 3 };
enum class Target : int32_t { Big_Target = 0, Smail_Target = 1, Human_Head_Target = 2, Human_Body_Target = 3 };

// The gun kind a reward of kind `type` gives: SNIPER for Gift_Type::SNIPER and
// SHOTGUN for every other kind (the two enumerations number the kinds apart).
constexpr EGun To_EGun(Gift_Type type) { return type == Gift_Type::SNIPER ? EGun::SNIPER : EGun::SHOTGUN; }
// The reward kind that gives pieces of a gun of kind `gun` (gun kind k is reward kind k + 1).
constexpr Gift_Type To_Gift_Type(EGun gun) { return static_cast<Gift_Type>(static_cast<int32_t>(gun) + 1); }

// The player record, stored in the player file.
struct Player_Data {
  std::string s_install_time;  // UTC date of the first start, "yyyyMMdd"
  int m_session = 0;
  bool b_Mute_Efx = false;
  bool b_Mute_Snd = false;
  bool b_first = false;
  float m_play_time = 0.0f;

  bool operator==(const Player_Data&) const = default;
};

// The clear record of one stage.
struct Clear_Data {
  int m_stage = 0;
  int m_star = 0;
  bool is_crown = false;

  bool operator==(const Clear_Data&) const = default;
};

// A gun the player owns or collects pieces of, identified by (eGun, m_num).
struct Gun_Data {
  EGun eGun = EGun::SNIPER;
  int m_num = 0;
  int piese = 0;
  bool islock = true;

  bool operator==(const Gun_Data&) const = default;
};

// One reward item, passed between the reward screens.
struct Gift_Info {
  Gift_Type type = Gift_Type::NONE;
  int gun_num = 0;
  int val = 0;

  bool operator==(const Gift_Info&) const = default;
};

// The slot result of one stage, kept until the stage is next started.
struct Rule_Buf {
  int m_stage = 0;
  int m_select = 0;
  Gift_Info info;

  bool operator==(const Rule_Buf&) const = default;
};

// The progress record, stored in the game file. A new one holds the two
// starting guns, unlocked: sniper rifle 0, then shotgun 0.
struct Game_Data {
  int life = 5;
  int coin = 0;
  std::vector<Clear_Data> clear_Datas;
  int my_sniper = 0;
  int my_shotgun = 0;
  std::string ads_date_time;   // local "yyyyMMdd HH:mm:ss"; empty until the first ad reward
  std::string life_date_time;  // local "yyyyMMdd HH:mm:ss"; empty when lives are full
  std::vector<Gun_Data> gun_Datas{{EGun::SNIPER, 0, 0, false}, {EGun::SHOTGUN, 0, 0, false}};
  std::vector<int> main_gift;
  std::vector<int> game_gift;
  std::vector<Rule_Buf> _Bufs;
  int key = 0;
  int ads_count = 0;

  bool operator==(const Game_Data&) const = default;
};

// One offer of the ad reward popup, built from a row of the "ads" table; never stored.
struct Ads_Info {
  EGun type = EGun::SNIPER;
  int gun_num = 0;
  int time = 0;
  int coin = 0;
  int clear = 0;

  bool operator==(const Ads_Info&) const = default;
};

// One target placement of a stage.
struct Spawn_Info {
  int num = 0;  // target model ("obj_{num:000}")
  int pos = 0;  // spawn point of the map
  bool broken = false;

  bool operator==(const Spawn_Info&) const = default;
};

// The placements of one stage. Copying a Spawn_List (or a Stage_Data) copies the
// placements. Share() and Stage_Data::DeepCopy give a second handle on the same
// list instead, so that a placement added or removed through either handle is
// seen by both; assigning the result of Share() makes the target share too.
class Spawn_List {
 public:
  using value_type = Spawn_Info;
  using iterator = std::vector<Spawn_Info>::iterator;
  using const_iterator = std::vector<Spawn_Info>::const_iterator;

  Spawn_List() = default;
  Spawn_List(std::initializer_list<Spawn_Info> items)
      : items_(std::make_shared<std::vector<Spawn_Info>>(items)) {}
  Spawn_List(const Spawn_List& other) : items_(CopyOf(other)) {}
  Spawn_List(Spawn_List&&) noexcept = default;
  Spawn_List& operator=(const Spawn_List& other) {
    if (this != &other) items_ = CopyOf(other);
    return *this;
  }
  Spawn_List& operator=(Spawn_List&&) noexcept = default;

  // A handle on this very list.
  Spawn_List Share() const {
    if (!items_) items_ = std::make_shared<std::vector<Spawn_Info>>();
    Spawn_List shared;
    shared.items_ = items_;
    return shared;
  }
  bool Is_Shared_With(const Spawn_List& other) const { return items_ && items_ == other.items_; }

  std::vector<Spawn_Info>& Items() {
    if (!items_) items_ = std::make_shared<std::vector<Spawn_Info>>();
    return *items_;
  }
  const std::vector<Spawn_Info>& Items() const { return items_ ? *items_ : Empty(); }

  iterator begin() { return Items().begin(); }
  iterator end() { return Items().end(); }
  const_iterator begin() const { return Items().begin(); }
  const_iterator end() const { return Items().end(); }
  std::size_t size() const { return Items().size(); }
  bool empty() const { return Items().empty(); }
  Spawn_Info& operator[](std::size_t i) { return Items()[i]; }
  const Spawn_Info& operator[](std::size_t i) const { return Items()[i]; }
  void push_back(const Spawn_Info& info) { Items().push_back(info); }
  iterator erase(const_iterator at) { return Items().erase(at); }
  void clear() { Items().clear(); }

  bool operator==(const Spawn_List& other) const { return Items() == other.Items(); }

 private:
  static const std::vector<Spawn_Info>& Empty() {
    static const std::vector<Spawn_Info> empty;
    return empty;
  }
  static std::shared_ptr<std::vector<Spawn_Info>> CopyOf(const Spawn_List& other) {
    if (!other.items_) return nullptr;
    return std::make_shared<std::vector<Spawn_Info>>(*other.items_);
  }
  // Null means an empty list that nobody shares yet.
  mutable std::shared_ptr<std::vector<Spawn_Info>> items_;
};

// The definition of one stage; found by `stage`.
struct Stage_Data {
  int stage = 0;
  int score = 0;
  int bullet = 0;
  EGun eGun = EGun::SNIPER;
  int map = 0;
  Spawn_List spawn;
  EMode mode = EMode::NORMAL;

  // A copy of the stage fields whose `spawn` is this stage's own list (shared, not copied).
  Stage_Data DeepCopy() const {
    Stage_Data copy;
    copy.stage = stage;
    copy.score = score;
    copy.bullet = bullet;
    copy.eGun = eGun;
    copy.map = map;
    copy.spawn = spawn.Share();
    copy.mode = mode;
    return copy;
  }

  bool operator==(const Stage_Data&) const = default;
};

// The stage list, in file order.
struct Stage_Datas {
  std::vector<Stage_Data> datas;

  bool operator==(const Stage_Datas&) const = default;
};

// The first stage of `list` numbered `stage`, or null. The pointer lives as long
// as the list is not changed.
inline const Stage_Data* Find_Stage(const Stage_Datas& list, int stage) {
  for (const auto& s : list.datas)
    if (s.stage == stage) return &s;
  return nullptr;
}
