#include "game/main/MainComponents.h"

#include "game/main/SubMainSceneManager.h"
#include "game/play/PlayComponents.h"
#include "platform/core/ComponentRegistry.h"

void RegisterMainComponents() {
  eng::ComponentRegistry::Register<SubMainSceneManager>("SubMainSceneManager");
  RegisterPlayComponents();
}
