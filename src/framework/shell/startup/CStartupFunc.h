#pragma once
// What the start-up scenes share: their scene changes (through the scene loader,
// never with an indicator, a fade or the loading scene), the broadcast of the
// chain's progress, the persistent screen UI layers and the fixed wait between
// steps. Main thread only.
#include <string>

#include "framework/shell/startup/EStartSceneEvent.h"

namespace eng {
class Node;
}

struct CStartupFunc {
  static constexpr float STEP_DELAY = 0.15f;
  static constexpr const char* START_SCENE_EVENT_MESSAGE = "OnReceiveStartSceneEvent";

  // Logs (info) the step with the real and game time since the first call.
  static void LogStep(const std::string& a_oName);
  // LoadScene single, 0.15 s, no fade.
  static void LoadSingleScene(const std::string& a_oName);
  static void LoadAdditiveScene(const std::string& a_oName);
  static void UnloadScene(const std::string& a_oName);

  // Calls OnReceiveStartSceneEvent on every start scene manager of the loaded
  // scenes, then broadcasts the message itself for anything else that listens.
  static void BroadcastStartSceneEvent(EStartSceneEvent a_eEvent);
  // The last event broadcast (NONE before the first), for listeners of the message.
  static EStartSceneEvent LastStartSceneEvent();

  // A persistent screen UI layer from a template, named a_oName, its canvas set
  // up as an overlay of the given sorting order (scaler: scale with the screen,
  // expand, 720 x 1280, 1 reference pixel per unit). Returns its child
  // a_oRootName (null, logged, when the template or the child is missing).
  static eng::Node* CreateScreenUI(const std::string& a_oTemplate, const std::string& a_oName,
                                   const std::string& a_oRootName, int a_nSortingOrder);
  static void SetupScreenUI(eng::Node* a_oScreenUI, int a_nSortingOrder);
};
