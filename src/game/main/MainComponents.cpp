#include "game/main/MainComponents.h"

#include "game/main/SubMainSceneManager.h"
#include "platform/core/ComponentRegistry.h"

void RegisterMainComponents() {
  eng::ComponentRegistry::Register<SubMainSceneManager>("SubMainSceneManager");
}
