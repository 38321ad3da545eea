/*
 * Ties each popup class to the string that templates use for it. The string is the lookup key, so
 * it must match the templates exactly, and the call has to come before a template naming one of
 * these types is built. A new popup component needs its include and its line here.
 */
#include "game/popups/PopupComponents.h"

#include "game/popups/CGameChancePopup.h"
#include "game/popups/CGameFailPopup.h"
#include "game/popups/CGameSettingPopup.h"
#include "game/popups/CGameSuccessPopup.h"
#include "game/popups/CGunBookPopup.h"
#include "game/popups/CGunInfo.h"
#include "game/popups/CGunPopup.h"
#include "game/popups/CMainAdsPopup.h"
#include "game/popups/CMainSettingPopup.h"
#include "game/popups/CRuleReward.h"
#include "game/popups/CStagePopup.h"
#include "platform/core/ComponentRegistry.h"

void RegisterGamePopupComponents() {
  eng::ComponentRegistry::Register<CStagePopup>("CStagePopup");
  eng::ComponentRegistry::Register<CRuleReward>("CRuleReward");
  eng::ComponentRegistry::Register<CGameSuccessPopup>("CGameSuccessPopup");
  eng::ComponentRegistry::Register<CGameFailPopup>("CGameFailPopup");
  eng::ComponentRegistry::Register<CGameChancePopup>("CGameChancePopup");
  // CSettingPopup, the shared base, has no entry of its own; the concrete settings popups are
  // registered instead.
  eng::ComponentRegistry::Register<CMainSettingPopup>("CMainSettingPopup");
  eng::ComponentRegistry::Register<CGameSettingPopup>("CGameSettingPopup");
  eng::ComponentRegistry::Register<CGunBookPopup>("CGunBookPopup");
  eng::ComponentRegistry::Register<CGunInfo>("CGunInfo");
  eng::ComponentRegistry::Register<CGunPopup>("CGunPopup");
  eng::ComponentRegistry::Register<CMainAdsPopup>("CMainAdsPopup");
}
