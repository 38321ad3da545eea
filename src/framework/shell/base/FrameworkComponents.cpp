/*
 * Fills the engine's component registry in one pass, naming some types directly and leaving the
 * others to the register function of their own module.
 */
#include "framework/shell/base/FrameworkComponents.h"

#include "framework/services/ads/CAdsComponents.h"
#include "framework/services/analytics/CFlurryManager.h"
#include "framework/services/social/CFacebookManager.h"
#include "framework/shell/bridge/CDeviceMsgReceiver.h"
#include "framework/shell/bridge/COrbelMsgSender.h"
#include "framework/shell/dialog/CDialogComponents.h"
#include "framework/shell/input/CInputComponents.h"
#include "framework/shell/popup/CPopupComponents.h"
#include "framework/shell/resource/CScenePool.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "framework/shell/schedule/CTaskManager.h"
#include "framework/shell/sound/CSndManager.h"
#include "framework/storage/CImgLocalizer.h"
#include "platform/core/ComponentRegistry.h"

void RegisterFrameworkComponents() {
  // The string is separate from the C++ class name: renaming the class leaves it as it is, while
  // changing the string breaks the data files that use it.
  eng::ComponentRegistry::Register<CScheduleManager>("CScheduleManager");
  eng::ComponentRegistry::Register<CTaskManager>("CTaskManager");
  RegisterAdsComponents();
  eng::ComponentRegistry::Register<COrbelMsgSender>("COrbelMsgSender");
  eng::ComponentRegistry::Register<CDeviceMsgReceiver>("CDeviceMsgReceiver");
  eng::ComponentRegistry::Register<CFlurryManager>("CFlurryManager");
  eng::ComponentRegistry::Register<CFacebookManager>("CFacebookManager");
  RegisterLocalizerComponents();
  // Modules install their STSceneManagerHooks slots during this registration, so dropping a
  // module's call can also leave its slot empty, and the scene manager skips an empty slot.
  RegisterResourceComponents();
  RegisterSndComponents();
  RegisterInputComponents();
  RegisterPopupComponents();
  RegisterDialogComponents();
}
