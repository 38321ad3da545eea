#pragma once
// CGameChancePopup: the bullets ran out below the goal. It shows the stars
// earned so far and offers three more bullets for a rewarded advertisement
// (once per play: the main scene's is_conti), or to give up, which decides the
// play as a win or a loss. The back key gives up.
//
// Created by SubMainSceneManager::Open_Popup_Game_Chance, which calls Init once
// before Show. Main thread only.
#include <vector>

#include "framework/shell/popup/CPopup.h"
#include "platform/core/Object.h"

namespace eng {
class Button;
class Image;
}  // namespace eng
class CAdsManager;
struct STAdsRewardItem;

class CGameChancePopup : public CPopup {
 public:
  eng::Handle<eng::Button> btn_add;
  eng::Handle<eng::Button> btn_play;
  std::vector<eng::Handle<eng::Image>> stars;
  int star = 0;

  void Init();
  // Asks for a rewarded advertisement; Reward_Item gives the bullets.
  void Chance();
  // Gives the bullets whatever the ad reports; a second report does nothing.
  void Reward_Item(CAdsManager* adsManager, const STAdsRewardItem& sItem, bool isAdsOk);
  // Gives up: the success popup from half the goal, else the fail popup.
  void End();

  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

 protected:
  void Awake() override;
};
