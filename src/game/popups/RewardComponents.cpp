/*
 * Makes the reward popups and their helper components known by name, which must happen before
 * their templates are built.
 */
#include "game/popups/RewardComponents.h"

#include "game/popups/CGameRewardPopup.h"
#include "game/popups/CPopupRoulette.h"
#include "game/popups/CRewardSample.h"
#include "game/popups/CRewardPopup.h"
#include "platform/core/ComponentRegistry.h"

void RegisterRewardComponents() {
  eng::ComponentRegistry::Register<CGameRewardPopup>("CGameRewardPopup");
  // Obj_Point, Obj_Reward_Card and CRewardSampleBoot have no header of their own name here; they
  // come with the popup headers included above.
  eng::ComponentRegistry::Register<Obj_Point>("Obj_Point");
  eng::ComponentRegistry::Register<CRewardPopup>("CRewardPopup");
  eng::ComponentRegistry::Register<Obj_Reward_Card>("Obj_Reward_Card");
  eng::ComponentRegistry::Register<CPopupRoulette>("CPopupRoulette");
  eng::ComponentRegistry::Register<CRewardSample>("CRewardSample");
  eng::ComponentRegistry::Register<CRewardSampleBoot>("CRewardSampleBoot");
}
