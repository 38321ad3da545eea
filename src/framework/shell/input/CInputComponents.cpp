/*
 * Makes the input components available to data files by name. Each call pairs a type with a
 * string, and the full headers are included because the registration is a template over the
 * concrete type.
 */
#include "framework/shell/input/CInputComponents.h"

#include "framework/shell/input/CCollisionDispatcher.h"
#include "framework/shell/input/CDragDispatcher.h"
#include "framework/shell/input/CEventDispatcher.h"
#include "framework/shell/input/CResizer.h"
#include "framework/shell/input/CTouchDispatcher.h"
#include "framework/shell/input/CTouchInteractable.h"
#include "framework/shell/input/CTouchScaler.h"
#include "framework/shell/input/CTouchSndPlayer.h"
#include "framework/shell/input/CTriggerDispatcher.h"
#include "platform/core/ComponentRegistry.h"

void RegisterInputComponents() {
  // The string is what template and scene files refer to, independently of the C++ name: after
  // renaming a class, keep the string or change those files with it.
  eng::ComponentRegistry::Register<CTouchDispatcher>("CTouchDispatcher");
  eng::ComponentRegistry::Register<CDragDispatcher>("CDragDispatcher");
  eng::ComponentRegistry::Register<CCollisionDispatcher>("CCollisionDispatcher");
  eng::ComponentRegistry::Register<CTriggerDispatcher>("CTriggerDispatcher");
  eng::ComponentRegistry::Register<CEventDispatcher>("CEventDispatcher");
  eng::ComponentRegistry::Register<CTouchScaler>("CTouchScaler");
  eng::ComponentRegistry::Register<CTouchSndPlayer>("CTouchSndPlayer");
  eng::ComponentRegistry::Register<CTouchInteractable>("CTouchInteractable");
  eng::ComponentRegistry::Register<CResizer>("CResizer");
}
