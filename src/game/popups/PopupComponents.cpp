#include "game/popups/PopupComponents.h"

#include "game/popups/CGameChancePopup.h"
#include "game/popups/CGameFailPopup.h"
#include "game/popups/CGameSuccessPopup.h"
#include "game/popups/CRuleReward.h"
#include "game/popups/CStagePopup.h"
#include "platform/core/ComponentRegistry.h"

void RegisterGamePopupComponents() {
  eng::ComponentRegistry::Register<CStagePopup>("CStagePopup");
  eng::ComponentRegistry::Register<CRuleReward>("CRuleReward");
  eng::ComponentRegistry::Register<CGameSuccessPopup>("CGameSuccessPopup");
  eng::ComponentRegistry::Register<CGameFailPopup>("CGameFailPopup");
  eng::ComponentRegistry::Register<CGameChancePopup>("CGameChancePopup");
}
