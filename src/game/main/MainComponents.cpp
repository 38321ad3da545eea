/*
 * Registers five component types by name, then hands over to the play, popup and reward groups for
 * theirs. Each string must stay equal to the name used in the scene and template files, or their
 * lookup would miss the type.
 */
#include "game/main/MainComponents.h"

#include "game/main/CGiftInfo.h"
#include "game/main/CStageInfo.h"
#include "game/main/Page_Swiper.h"
#include "game/main/SubMainSceneManager.h"
#include "game/play/PlayComponents.h"
#include "game/popups/PopupComponents.h"
#include "game/popups/RewardComponents.h"
#include "platform/core/ComponentRegistry.h"

void RegisterMainComponents() {
  eng::ComponentRegistry::Register<SubMainSceneManager>("SubMainSceneManager");
  eng::ComponentRegistry::Register<CStageInfo>("CStageInfo");
  eng::ComponentRegistry::Register<Obj_Stage>("Obj_Stage");
  eng::ComponentRegistry::Register<Page_Swiper>("Page_Swiper");
  eng::ComponentRegistry::Register<CGiftInfo>("CGiftInfo");
  RegisterPlayComponents();
  RegisterGamePopupComponents();
  RegisterRewardComponents();
}
