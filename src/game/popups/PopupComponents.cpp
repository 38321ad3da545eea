#include "game/popups/PopupComponents.h"

#include "game/popups/CGameSettingPopup.h"
#include "game/popups/CGunBookPopup.h"
#include "game/popups/CGunInfo.h"
#include "game/popups/CGunPopup.h"
#include "game/popups/CMainAdsPopup.h"
#include "game/popups/CMainSettingPopup.h"
#include "platform/core/ComponentRegistry.h"

void RegisterPopupsComponents() {
  eng::ComponentRegistry::Register<CMainSettingPopup>("CMainSettingPopup");
  eng::ComponentRegistry::Register<CGameSettingPopup>("CGameSettingPopup");
  eng::ComponentRegistry::Register<CGunBookPopup>("CGunBookPopup");
  eng::ComponentRegistry::Register<CGunInfo>("CGunInfo");
  eng::ComponentRegistry::Register<CGunPopup>("CGunPopup");
  eng::ComponentRegistry::Register<CMainAdsPopup>("CMainAdsPopup");
}
