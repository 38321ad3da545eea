/*
 * Gives the start-up scenes a single route to the scene loader, the progress broadcast and the
 * building of screen UI. A broadcast stores the event, calls the start scene managers directly and
 * then sends a plain message to the world. The stored event and the process start time are
 * file-level state shared by all callers, with no locking.
 */
#include "framework/shell/startup/CStartupFunc.h"

#include <chrono>
#include <cstdio>

#include "framework/shell/KCDefine.h"
#include "framework/shell/loader/CSceneLoader.h"
#include "framework/shell/startup/CStartSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace {
// The broadcast message carries no event value, so its listeners read it from here through
// LastStartSceneEvent.
EStartSceneEvent g_eLastEvent = EStartSceneEvent::NONE;
// Made while the program loads: the step lines count from (about) the process start.
const auto g_oProcessStart = std::chrono::steady_clock::now();
}

void CStartupFunc::LogStep(const std::string& a_oName) {
  // Diagnostics (--verbose): when each step was asked for, on the process's clock.
  double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_oProcessStart).count();
  char szText[160];
  // snprintf cuts the line to the buffer, so a very long scene name shortens the log text and
  // cannot overrun it.
  std::snprintf(szText, sizeof(szText), "Start-up: %s at %.3f s real, %.3f s game", a_oName.c_str(), dSeconds,
                eng::Time::Instance().TimeSinceStart());
  eng::LogInfo(szText);
}

void CStartupFunc::LoadSingleScene(const std::string& a_oName) {
  LogStep(a_oName);
  CSceneLoader::Inst().LoadScene(a_oName, false, false, false, STEP_DELAY, eng::LoadSceneMode::Single);
}

void CStartupFunc::LoadAdditiveScene(const std::string& a_oName) {
  LogStep(a_oName);
  CSceneLoader::Inst().LoadAdditiveScene(a_oName);
}

void CStartupFunc::UnloadScene(const std::string& a_oName) { CSceneLoader::Inst().UnloadSceneAsync(a_oName); }

EStartSceneEvent CStartupFunc::LastStartSceneEvent() { return g_eLastEvent; }

void CStartupFunc::BroadcastStartSceneEvent(EStartSceneEvent a_eEvent) {
  // Stored before anything is called, so a receiver that asks for the last event gets this one. It
  // is stored even when there is no world to tell.
  g_eLastEvent = a_eEvent;
  eng::World* pWorld = eng::World::Current();
  if (pWorld == nullptr) return;
  // Receivers are gathered as handles before any is called, since a receiver may load scenes or
  // destroy nodes, which could upset the walk over scenes and roots.
  std::vector<eng::Handle<CStartSceneManager>> oReceivers;
  for (eng::Scene* pScene : pWorld->AllScenes()) {
    for (eng::Node* pTop : pScene->GetRootNodes()) {
      for (CStartSceneManager* pManager : pTop->GetComponentsInChildren<CStartSceneManager>(true)) {
        oReceivers.emplace_back(pManager);
      }
    }
  }
  for (auto& oReceiver : oReceivers) {
    // Null when an earlier receiver has destroyed this one.
    if (CStartSceneManager* pManager = oReceiver.Get()) pManager->OnReceiveStartSceneEvent(a_eEvent);
  }
  pWorld->BroadcastMessage(START_SCENE_EVENT_MESSAGE);
}

// Reuses the canvas and scaler the node already has and adds them only when absent, then
// overwrites the settings below, so a template's own values for these do not survive.
void CStartupFunc::SetupScreenUI(eng::Node* a_oScreenUI, int a_nSortingOrder) {
  if (a_oScreenUI == nullptr) return;
  eng::Canvas* pCanvas = a_oScreenUI->GetComponent<eng::Canvas>();
  if (pCanvas == nullptr) pCanvas = a_oScreenUI->AddComponent<eng::Canvas>();
  pCanvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
  pCanvas->sortingOrder = a_nSortingOrder;
  pCanvas->pixelPerfect = false;
  eng::CanvasScaler* pScaler = a_oScreenUI->GetComponent<eng::CanvasScaler>();
  if (pScaler == nullptr) pScaler = a_oScreenUI->AddComponent<eng::CanvasScaler>();
  pScaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  pScaler->screenMatchMode = eng::ScreenMatchMode::Expand;
  pScaler->referenceResolution = KCDefine::B_SCREEN_SIZE;
  pScaler->referencePixelsPerUnit = 1.0f;
}

eng::Node* CStartupFunc::CreateScreenUI(const std::string& a_oTemplate, const std::string& a_oName,
                                        const std::string& a_oRootName, int a_nSortingOrder) {
  eng::World* pWorld = eng::World::Current();
  // A missing world and a template that fails to build both give null and share the error branch.
  eng::Node* pUI = pWorld != nullptr ? eng::InstantiateTemplate(*pWorld, a_oTemplate, nullptr) : nullptr;
  if (pUI == nullptr) {
    eng::LogError("Start-up: the screen UI template '" + a_oTemplate + "' could not be built");
    return nullptr;
  }
  pUI->SetName(a_oName);
  pUI->SetDontDestroyOnLoad();
  // The name, persistence and canvas are set on the whole layer, not on the child that is
  // returned.
  SetupScreenUI(pUI, a_nSortingOrder);
  eng::Node* pRoot = pUI->Find(a_oRootName);
  if (pRoot == nullptr) eng::LogError("Start-up: '" + a_oTemplate + "' has no child '" + a_oRootName + "'");
  // Can be null, so callers must test it before asking for its parent.
  return pRoot;
}
