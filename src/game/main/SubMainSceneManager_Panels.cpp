// Panels, the loading overlay, the coin burst and counter, the play-time ticker
// and the popups.
#include "game/main/SubMainSceneManager.h"

void SubMainSceneManager::Changer_Panel(EPanel _ePanel, bool) { ePanel = _ePanel; }
void SubMainSceneManager::FadeInLoading() {}
void SubMainSceneManager::FadeOutLoading() {}
void SubMainSceneManager::Set_Main_Coin_Txt() {}
void SubMainSceneManager::Coin_Anim(glm::vec3) {}
CPopup* SubMainSceneManager::Open_Popup_Game_Setting() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Main_Setting() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Stage(int) { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Rule_Reward(int) { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Game_Result() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Game_Fail() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Game_Chance() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Game_Map() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Game_Reward(const std::vector<Gift_Info>&) { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Main_Reward(const std::vector<Gift_Info>&, int) { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Roulette() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Gun_Book() { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Gun(EGun, int) { return nullptr; }
CPopup* SubMainSceneManager::Open_Popup_Main_Ads() { return nullptr; }
eng::Routine SubMainSceneManager::Co_Loading() { co_return; }
eng::Routine SubMainSceneManager::Co_NumberCounting(int, float) { co_return; }
eng::Routine SubMainSceneManager::Co_Login() { co_return; }
