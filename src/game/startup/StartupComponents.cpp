/*
 * Pairs each scene manager type with the text key under which the component registry knows it. The
 * type and the string are separate arguments, so the compiler doesn't notice when they disagree.
 */
#include "game/startup/StartupComponents.h"

#include "game/startup/CSubAgreeSceneManager.h"
#include "game/startup/CSubInitSceneManager.h"
#include "game/startup/CSubIntroSceneManager.h"
#include "game/startup/CSubLateSetupSceneManager.h"
#include "game/startup/CSubLoadingSceneManager.h"
#include "game/startup/CSubPermissionSceneManager.h"
#include "game/startup/CSubSetupSceneManager.h"
#include "game/startup/CSubSplashSceneManager.h"
#include "game/startup/CSubStartSceneManager.h"
#include "game/startup/CSubTitleSceneManager.h"
#include "platform/core/ComponentRegistry.h"

// Scene files refer to these strings, so renaming a class must not change its key unless the files
// change too. A new scene manager needs its own line here, since nothing in this function finds
// classes by itself.
void RegisterStartupComponents() {
  eng::ComponentRegistry::Register<CSubInitSceneManager>("CSubInitSceneManager");
  eng::ComponentRegistry::Register<CSubSplashSceneManager>("CSubSplashSceneManager");
  eng::ComponentRegistry::Register<CSubStartSceneManager>("CSubStartSceneManager");
  eng::ComponentRegistry::Register<CSubSetupSceneManager>("CSubSetupSceneManager");
  eng::ComponentRegistry::Register<CSubAgreeSceneManager>("CSubAgreeSceneManager");
  eng::ComponentRegistry::Register<CSubLateSetupSceneManager>("CSubLateSetupSceneManager");
  eng::ComponentRegistry::Register<CSubPermissionSceneManager>("CSubPermissionSceneManager");
  eng::ComponentRegistry::Register<CSubIntroSceneManager>("CSubIntroSceneManager");
  eng::ComponentRegistry::Register<CSubTitleSceneManager>("CSubTitleSceneManager");
  eng::ComponentRegistry::Register<CSubLoadingSceneManager>("CSubLoadingSceneManager");
}
