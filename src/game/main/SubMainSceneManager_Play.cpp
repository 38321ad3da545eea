// Stage play: starting a stage, the per-play counters, the end-of-play chain,
// clears, retry and the return to the map.
#include "game/main/SubMainSceneManager.h"

void SubMainSceneManager::Start_Game(int) {}
void SubMainSceneManager::Retry_Game() { Start_Game(my_stage); }
void SubMainSceneManager::Back_Main() {}
void SubMainSceneManager::Set_Stage() {}
void SubMainSceneManager::Set_Stage_Data() {}
void SubMainSceneManager::Spawn_Obj() {}
void SubMainSceneManager::Spawn(const Spawn_Info&) {}
void SubMainSceneManager::Move_Camera() {}
void SubMainSceneManager::Change_Bullet() {}
void SubMainSceneManager::Add_Bullet() {}
void SubMainSceneManager::Check_Game(int) {}
void SubMainSceneManager::Move_Score(int) {}
void SubMainSceneManager::Check_End_Game() {}
void SubMainSceneManager::CHeck_End_Time() {}
float SubMainSceneManager::score_percent() const {
  return m_stage_score != 0.0f ? static_cast<float>(m_score) / m_stage_score : 0.0f;
}
void SubMainSceneManager::Set_Stage_Bullet_Txt() {}
void SubMainSceneManager::Set_Stage_Score_Txt() {}
void SubMainSceneManager::Set_Stage_Score_Slider() {}
void SubMainSceneManager::Set_Stage_time() {}
void SubMainSceneManager::Set_Slider_Time() {}
void SubMainSceneManager::Set_Target(eng::Node*) {}
void SubMainSceneManager::End_Target() {}
void SubMainSceneManager::Hit_Bullet() {}
void SubMainSceneManager::Hit_Object() {}
void SubMainSceneManager::Save_Clear(int, bool) {}
void SubMainSceneManager::Set_Game_Stat(EGameStat) {}
void SubMainSceneManager::Cross_OnOff(bool) {}
eng::Routine SubMainSceneManager::Co_Timer() { co_return; }
