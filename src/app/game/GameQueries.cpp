#include "app/game/ScriptDriver.h"
#include "game/data/DataManager.h"
#include "game/data/RecordJson.h"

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
}

}  // namespace app
