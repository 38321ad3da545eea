/*
 * Registers the component types of stage play under string names, one call for each type, and
 * leaves the target components to RegisterTargetComponents.
 */
#include "game/play/PlayComponents.h"

#include "game/main/Obj_Gun.h"
#include "game/play/CBullet.h"
#include "game/play/Follow_Camera.h"
#include "game/play/Game_Play.h"
#include "game/play/Player_Anim.h"
#include "game/play/Shot_Effects.h"
#include "game/play/Target_Motion.h"
#include "platform/core/ComponentRegistry.h"

void RegisterPlayComponents() {
  // The registry is given the string, not the C++ name, so renaming a class alone does not change
  // its registered name.
  eng::ComponentRegistry::Register<Game_Play>("Game_Play");
  eng::ComponentRegistry::Register<Player_Anim>("Player_Anim");
  eng::ComponentRegistry::Register<Follow_Camera>("Follow_Camera");
  eng::ComponentRegistry::Register<Obj_Gun>("Obj_Gun");
  eng::ComponentRegistry::Register<CBullet>("CBullet");
  eng::ComponentRegistry::Register<Impact_Sound>("Impact_Sound");
  eng::ComponentRegistry::Register<Casing>("Casing");
  RegisterTargetComponents();
}
