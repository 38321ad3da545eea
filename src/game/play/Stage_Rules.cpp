/*
 * Plain functions over one play's numbers: they turn score and goal into a fraction, stars and a
 * verdict, move shells between pool and gun, and format the display texts. For a shot, the gun
 * pays through Bullets::Spend first, and the end decision then works from the loaded and pool
 * counts that are left. A slot result is taken out of the saved list by Take_Rule_Buf, and
 * Lent_Gun_Of reads that taken copy. No state is kept here between calls, so the caller owns the
 * counters and has to save changed game data itself.
 */
#include "game/play/Stage_Rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stage_rules {

int Stars_Of(float a_fPercent) {
  if (a_fPercent >= 1.0f) return 3;
  if (a_fPercent >= 0.8f) return 2;
  if (a_fPercent >= 0.5f) return 1;
  return 0;
}

float Score_Percent(int a_nScore, float a_fGoal) {
  return a_fGoal > 0.0f ? static_cast<float>(a_nScore) / a_fGoal : 0.0f;
}

EEnd Decide_Shot_End(int a_nScore, float a_fGoal, int a_nLoaded, int a_nPool, bool a_bIsConti) {
  // A goal of 0 is already met by a score of 0, so this test settles it before the fraction is
  // used.
  if (static_cast<float>(a_nScore) >= a_fGoal) return EEnd::SUCCESS;
  if (a_nLoaded + a_nPool > 0) return EEnd::NEXT_SHOT;
  // With 60 of 100 and no shells left, the first time gives CHANCE; once a_bIsConti is set, 0.6 is
  // not below 0.5 and gives SUCCESS.
  if (!a_bIsConti) return EEnd::CHANCE;
  return Score_Percent(a_nScore, a_fGoal) < 0.5f ? EEnd::FAIL : EEnd::SUCCESS;
}

EEnd Decide_Time_End(int a_nScore, float a_fGoal) {
  if (static_cast<float>(a_nScore) >= a_fGoal) return EEnd::SUCCESS;
  return Score_Percent(a_nScore, a_fGoal) < 0.5f ? EEnd::FAIL : EEnd::SUCCESS;
}

namespace {
void Load(Bullets& a_stBullets) {
  // A load size of 2 with 5 in the pool gives 2 loaded and 3 left; with 1 in the pool it gives 1
  // and 0. The old loaded count is overwritten, not returned to the pool.
  a_stBullets.loaded = std::min(a_stBullets.load_size, a_stBullets.pool);
  a_stBullets.pool -= a_stBullets.loaded;
}
}  // namespace

bool Bullets::Spend(EGun a_eGun) {
  if (a_eGun == EGun::SNIPER) {
    if (pool > 0) --pool;
    return false;
  }
  // Never below zero: a shot from an empty gun (only after a gun change with an
  // empty pool) spends nothing, and the end check then finds no shells.
  if (loaded > 0) {
    --loaded;
  } else if (pool > 0) {
    // Reached when nothing is loaded but the pool holds shells, as with a load_size of 0; the shot
    // is then paid from the pool.
    --pool;
  }
  // With 1 loaded, 5 in the pool and a load size of 2, the shot leaves 0 loaded, so Load makes it
  // 2 and 3 and the result is true.
  if (loaded > 0 || pool <= 0) return false;
  Load(*this);
  return true;
}

void Bullets::Change_Gun(EGun a_eGun, int a_nLoadSize) {
  if (a_eGun == EGun::SNIPER) {
    load_size = 0;
    loaded = 0;
    return;
  }
  // A negative size would make Load set a negative loaded count and increase the pool.
  load_size = std::max(a_nLoadSize, 0);
  Load(*this);
}

void Bullets::Add(EGun a_eGun, int a_nShells) {
  pool += a_nShells;
  // Shells still in the gun are left alone, because Load would overwrite their count.
  if (a_eGun == EGun::SHOTGUN && loaded <= 0) Load(*this);
}

std::string Bullet_Text(EGun a_eGun, const Bullets& a_stBullets) {
  if (a_eGun == EGun::SNIPER) return std::to_string(a_stBullets.pool);
  return std::to_string(a_stBullets.loaded) + "/" + std::to_string(a_stBullets.pool);
}

namespace {
// A whole number without a fraction (100, not 100.0); others with what they need.
std::string Plain_Number(float a_fValue) {
  // The bound keeps the cast within range; 12.5 or a larger whole number falls through to %g.
  if (std::nearbyint(a_fValue) == a_fValue && std::fabs(a_fValue) < 1e9f)
    return std::to_string(static_cast<long long>(a_fValue));
  char oBuffer[32];
  std::snprintf(oBuffer, sizeof(oBuffer), "%g", static_cast<double>(a_fValue));
  return oBuffer;
}
}  // namespace

std::string Score_Text(int a_nScore, float a_fGoal) {
  // The inner max keeps the upper bound from dropping below 0, which std::clamp requires.
  float fShown = std::clamp(static_cast<float>(a_nScore), 0.0f, std::max(a_fGoal, 0.0f));
  return "<color=#FFE123>" + Plain_Number(fShown) + "</color>/" + Plain_Number(a_fGoal);
}

std::string Time_Text(float a_fSeconds) {
  // Halves round up here, so 6.5 becomes "07", and negative time shows as "00".
  long long nSeconds = std::llround(std::max(a_fSeconds, 0.0f));
  char oBuffer[24];
  std::snprintf(oBuffer, sizeof(oBuffer), "%02lld", nSeconds);
  return oBuffer;
}

Banner Banner_Of(int a_nValue) {
  if (a_nValue <= 0) return {"MISS", std::to_string(a_nValue)};
  return {std::to_string(a_nValue), a_nValue >= 11 ? "great" : std::to_string(a_nValue)};
}

std::optional<Rule_Buf> Take_Rule_Buf(Game_Data& a_stData, int a_nStage) {
  auto it = std::find_if(a_stData._Bufs.begin(), a_stData._Bufs.end(),
                         [a_nStage](const Rule_Buf& a_stBuf) { return a_stBuf.m_stage == a_nStage; });
  if (it == a_stData._Bufs.end()) return std::nullopt;
  // Copied out first, because erase invalidates the iterator.
  Rule_Buf stBuf = *it;
  a_stData._Bufs.erase(it);
  return stBuf;
}

void Save_Clear(Game_Data& a_stData, int a_nStage, int a_nStar, bool a_bCrown) {
  for (Clear_Data& stClear : a_stData.clear_Datas) {
    if (stClear.m_stage != a_nStage) continue;
    stClear.m_star = std::max(stClear.m_star, a_nStar);
    stClear.is_crown = a_bCrown;
    return;
  }
  a_stData.clear_Datas.push_back({a_nStage, a_nStar, false});
}

std::optional<Lent_Gun> Lent_Gun_Of(const std::optional<Rule_Buf>& a_oBuf) {
  if (!a_oBuf) return std::nullopt;
  Gift_Type eType = a_oBuf->info.type;
  if (eType != Gift_Type::SNIPER && eType != Gift_Type::SHOTGUN) return std::nullopt;
  return Lent_Gun{To_EGun(eType), a_oBuf->info.gun_num};
}

}  // namespace stage_rules
