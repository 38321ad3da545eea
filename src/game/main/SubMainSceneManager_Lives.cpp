// Lives and the wall-clock refill countdown. A life falls due every 30 minutes
// of wall-clock time while the stock is below 5; the due time is stored in
// Game_Data.life_date_time, so refills that fell due while the game was closed
// are credited at the next start (In_Life) in the same 30-minute rhythm.
#include <chrono>
#include <cstdio>
#include <optional>

#include "framework/storage/CDateTime.h"
#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

namespace {

constexpr auto REFILL = std::chrono::minutes(SubMainSceneManager::LIFE_REFILL_MINUTES);

// The stored due time; an unreadable text counts as none (logged).
std::optional<eng::SystemTime> Read_Due(const std::string& a_oText) {
  if (a_oText.empty()) return std::nullopt;
  std::optional<eng::SystemTime> oTime = CDateTime::ParseDateTimeString(a_oText);
  if (!oTime) eng::LogError("Lives: the stored due time '" + a_oText + "' is not a date; counted as none");
  return oTime;
}

}  // namespace

void SubMainSceneManager::In_Life() {
  Game_Data& oData = DataManager::Game_Data;
  std::optional<eng::SystemTime> oDue = Read_Due(oData.life_date_time);
  if (!oDue) return;
  eng::SystemTime oTime = *oDue;
  for (int i = 0; i < MAX_CATCH_UP_LIVES; ++i) {
    if (oTime >= eng::Now()) return;
    if (oData.life > FULL_LIFE - 1) {
      oData.life_date_time.clear();
      s_ads.clear();
      DataManager::Save_Game_Data();
      return;
    }
    oData.life += 1;
    oTime += REFILL;
    oData.life_date_time = s_ads = CDateTime::ToDateTimeString(oTime);
    DataManager::Save_Game_Data();
  }
}

void SubMainSceneManager::Check_Life() {
  Game_Data& oData = DataManager::Game_Data;
  if (oData.life > FULL_LIFE - 1) {
    if (eng::Text* pText = txt_life_time.Get()) pText->GetNode()->SetActive(false);
  } else if (!islife) {
    if (std::optional<eng::SystemTime> oDue = Read_Due(oData.life_date_time)) {
      d_ads = *oDue;
      s_ads = oData.life_date_time;
    }
    if (eng::Text* pText = txt_life_time.Get()) pText->GetNode()->SetActive(true);
    islife = true;
    life_routine = StartRoutine(Co_Life());
    if (life_routine == 0) islife = false;
  }
  Set_Life_Txt();
}

void SubMainSceneManager::Minus_Life() {
  Game_Data& oData = DataManager::Game_Data;
  oData.life -= 1;
  if (!islife) {
    d_ads = eng::Now() + REFILL;
    oData.life_date_time = s_ads = CDateTime::ToDateTimeString(d_ads);
  }
  DataManager::Save_Game_Data();
  Check_Life();
}

void SubMainSceneManager::Set_Life_Txt() {
  if (eng::Text* pText = txt_life.Get()) pText->SetText(std::to_string(DataManager::Game_Data.life));
}

std::string SubMainSceneManager::Life_Time_Txt(std::chrono::seconds a_oLeft) {
  // Minutes and seconds of the time left (a refill is at most 30 minutes away).
  long long nLeft = a_oLeft.count() > 0 ? a_oLeft.count() : 0;
  char oBuffer[16];
  std::snprintf(oBuffer, sizeof oBuffer, "%02lld:%02lld", (nLeft / 60) % 60, nLeft % 60);
  return oBuffer;
}

eng::Routine SubMainSceneManager::Co_Life() {
  islife = true;
  auto Show = [this] {
    auto oLeft = std::chrono::duration_cast<std::chrono::seconds>(d_ads - eng::Now());
    if (eng::Text* pText = txt_life_time.Get()) pText->SetText(Life_Time_Txt(oLeft));
    return oLeft;
  };
  Show();
  while (true) {
    co_await eng::WaitRealSeconds(1.0f);
    if (Show().count() > 0) continue;
    Game_Data& oData = DataManager::Game_Data;
    oData.life += 1;
    if (oData.life <= FULL_LIFE - 1) {
      d_ads = eng::Now() + REFILL;
      oData.life_date_time = s_ads = CDateTime::ToDateTimeString(d_ads);
    }
    DataManager::Save_Game_Data();
    islife = false;
    life_routine = 0;
    Check_Life();
    co_return;
  }
}
