#include "app/game/ScriptDriver.h"
#include "game/data/DataManager.h"
#include "game/data/RecordJson.h"
#include "game/main/SubMainSceneManager.h"

#include <string>

namespace app {

void RegisterGameQueries(ScriptDriver& driver) {
  driver.AddQuery("record", [](const std::vector<std::string>& args, std::string& answer) {
    if (args.size() == 1 && args[0] == "player") {
      answer = game_data::ToJson(DataManager::Player_Data);
      return true;
    }
    if (args.size() == 1 && args[0] == "game") {
      answer = game_data::ToJson(DataManager::Game_Data);
      return true;
    }
    answer = "usage: record player|game";
    return false;
  });
  // A test aid: ends the running play as if its last bullet had scored the
  // points to SCORE in all, so the result popups can be reached without aiming.
  driver.AddQuery("play-end", [](const std::vector<std::string>& args, std::string& answer) {
    SubMainSceneManager* pMain = SubMainSceneManager::instance;
    int nScore = 0;
    try {
      if (args.size() != 1) throw std::invalid_argument("count");
      nScore = std::stoi(args[0]);
    } catch (const std::exception&) {
      answer = "usage: play-end SCORE";
      return false;
    }
    if (pMain == nullptr || !pMain->Is_Play_Live()) {
      answer = "no play is running";
      return false;
    }
    pMain->m_score = nScore;
    pMain->m_stage_bullet = 0;
    pMain->action_bullet = 0;
    pMain->Check_End_Game();
    return true;
  });
}

}  // namespace app
