#pragma once
// Services of other shell modules that the scene manager base calls: the
// navigation stack, the sound manager, the file browser, the input dispatchers, the activity indicator
// and the object pool class. Each module installs its slot when the framework
// registers its components; an empty slot is skipped (tests leave the ones they do
// not need empty). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/shell/base/CBaseObjPool.h"
#include "framework/shell/base/ENavStackEvent.h"

class CComponent;
namespace eng {
class Node;
}

struct STSceneManagerHooks {
  // Navigation stack: push (installs the component's NavStackCallback), remove,
  // deliver an event to the top component.
  std::function<void(CComponent* a_oComponent)> NavStackPush;
  std::function<void(CComponent* a_oComponent)> NavStackRemove;
  std::function<void(ENavStackEvent a_eEvent)> NavStackSendEvent;

  // Plays a sound effect by path at the manager's effect volume.
  std::function<void(const std::string& a_oPath)> PlayEffectSnd;

  // Opens the file browser (files, single selection). OK hands over the chosen
  // paths; either callback is called at most once.
  struct STFileBrowserArgs {
    bool m_bIsSave = false;
    std::string m_oTitle;
    std::string m_oBtnText;
    std::string m_oInitPath;
    std::function<void(const std::vector<std::string>& a_oPaths)> m_oOKCallback;
    std::function<void()> m_oCancelCallback;
  };
  std::function<void(STFileBrowserArgs a_stArgs)> ShowFileBrowser;
  // Hides the file browser's canvas (the back key cancelled the dialog).
  std::function<void()> HideFileBrowser;

  // Switches the UI input dispatchers and input modules below a node on or off
  // (only the root scene's stay on).
  std::function<void(eng::Node* a_oTop, bool a_bIsEnable)> EnableInputDispatchers;

  // Shows the activity indicator (with the native indicator, with the blind UI)
  // and closes it (each scene manager does that once on start).
  std::function<void(bool a_bIsNativeIndicator, bool a_bIsShowBlindUI)> ShowIndicator;
  std::function<void()> CloseIndicator;

  // Makes a pool of copies of a_oTemplate under a_oParent, a_nNumObjs made at once.
  std::function<std::unique_ptr<CBaseObjPool>(eng::Node* a_oTemplate, eng::Node* a_oParent, int a_nNumObjs)>
      CreateObjPool;
};
