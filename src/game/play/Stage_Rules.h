#pragma once
// The rules of one play that need no scene: the shot accounting of both gun
// kinds, the end-of-shot and time-out decisions, the star thresholds, the texts
// of the play display and the clear record. SubMainSceneManager keeps the
// counters as its own fields and calls these; they only read and write what
// they are given. Main thread only (Game_Data is DataManager's).
#include <optional>
#include <string>

#include "game/data/GameRecords.h"

namespace stage_rules {

// What ends a shot (or a timed stage).
enum class EEnd { NEXT_SHOT, CHANCE, FAIL, SUCCESS };

// Stars of a score fraction: 1 at >= 0.5, 2 at >= 0.8, 3 at >= 1.0, else 0.
int Stars_Of(float a_fPercent);
// score / goal as a float division; 0 for a goal of 0 (a broken stage list).
float Score_Percent(int a_nScore, float a_fGoal);

// The end of a shot, in its fixed order: goal reached; bullets left (loaded +
// pool); the second chance once; below half fails; otherwise a win.
EEnd Decide_Shot_End(int a_nScore, float a_fGoal, int a_nLoaded, int a_nPool, bool a_bIsConti);
// The end of a timed stage that ran out of time: no second chance.
EEnd Decide_Time_End(int a_nScore, float a_fGoal);

// Bullets of a play. For a sniper rifle only `pool` counts; a shotgun fires
// what is `loaded` and reloads `load_size` shells from the pool.
struct Bullets {
  int pool = 0;
  int loaded = 0;
  int load_size = 0;

  // One shot. Returns true when the shot emptied a shotgun while shells were
  // left in the pool, so the reload animation plays.
  bool Spend(EGun a_eGun);
  // A gun change: a shotgun drops what it holds and loads `a_nLoadSize` from
  // the pool (as many as there are); a sniper rifle holds nothing loaded.
  void Change_Gun(EGun a_eGun, int a_nLoadSize);
  // Extra shells (the second chance) go to the pool; an empty shotgun loads
  // them at once, so the next shot fires and the counter reads "3/0", not "0/3".
  void Add(EGun a_eGun, int a_nShells);
  // Shells the end check counts.
  int Left() const { return loaded + pool; }
};

// txt_game_bullet: "3" on a sniper stage, "2/8" (loaded/pool) on a shotgun stage.
std::string Bullet_Text(EGun a_eGun, const Bullets& a_stBullets);
// txt_game_stat_score: the score clamped to [0, goal] in gold, then "/goal".
std::string Score_Text(int a_nScore, float a_fGoal);
// txt_game_time: whole seconds, rounded, at least two digits ("07").
std::string Time_Text(float a_fSeconds);

// The shot banner: its text ("MISS" or the points) and the effect sound key.
struct Banner {
  std::string text;
  std::string sound;
};
Banner Banner_Of(int a_nValue);

// Takes the first slot result of `a_nStage` out of `_Bufs`; none when absent.
std::optional<Rule_Buf> Take_Rule_Buf(Game_Data& a_stData, int a_nStage);
// Records a clear of `a_nStage`: an existing record keeps the better star count
// (and takes `a_bCrown`), a new one is appended. Does not save.
void Save_Clear(Game_Data& a_stData, int a_nStage, int a_nStar, bool a_bCrown);

// The gun a slot result lends for one play, when it is a gun reward.
struct Lent_Gun {
  EGun eGun = EGun::SNIPER;
  int num = 0;
};
std::optional<Lent_Gun> Lent_Gun_Of(const std::optional<Rule_Buf>& a_oBuf);

}  // namespace stage_rules
