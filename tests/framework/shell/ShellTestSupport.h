#pragma once
// Shared fixture of the shell tests: a world driven by the main loop's frame (so
// the main-thread queue drains), fresh app-wide scene-manager state, every service
// reset around each test, and a small navigation stack installed in the hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace shell_test {

// A scene manager named after the scene it lives in.
class CTestSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override {
    return GetNode() != nullptr && GetNode()->GetScene() != nullptr ? GetNode()->GetScene()->GetName() : "";
  }
};

// Counts the schedule manager's calls.
class CCounter : public CComponent {
 public:
  int m_nNumUpdates = 0;
  int m_nNumLateUpdates = 0;
  float m_fLastDeltaTime = -1.0f;
  void OnUpdate(float a_fDeltaTime) override {
    ++m_nNumUpdates;
    m_fLastDeltaTime = a_fDeltaTime;
  }
  void OnLateUpdate(float) override { ++m_nNumLateUpdates; }
};

// Takes the back key and the components that the tests push.
class CTestNavStack {
 public:
  std::vector<eng::Handle<CComponent>> m_oStack;
  std::vector<ENavStackEvent> m_oSentEvents;

  void Install() {
    auto& oHooks = CSceneManager::Hooks();
    oHooks.NavStackPush = [this](CComponent* a_oComponent) {
      m_oStack.push_back(a_oComponent);
      a_oComponent->NavStackCallback = [this](CComponent* a_oGone) { Remove(a_oGone); };
    };
    oHooks.NavStackRemove = [this](CComponent* a_oComponent) { Remove(a_oComponent); };
    oHooks.NavStackSendEvent = [this](ENavStackEvent a_eEvent) {
      m_oSentEvents.push_back(a_eEvent);
      if (!m_oStack.empty() && m_oStack.back()) m_oStack.back()->OnReceiveNavStackEvent(a_eEvent);
    };
  }
  void Remove(CComponent* a_oComponent) {
    std::erase_if(m_oStack, [a_oComponent](const eng::Handle<CComponent>& a_oEntry) {
      return a_oEntry == eng::Handle<CComponent>(a_oComponent);
    });
    if (a_oComponent != nullptr) a_oComponent->NavStackCallback = nullptr;
  }
  bool Contains(const CComponent* a_oComponent) const {
    return std::any_of(m_oStack.begin(), m_oStack.end(),
                       [a_oComponent](const eng::Handle<CComponent>& a_oEntry) { return a_oEntry.Get() == a_oComponent; });
  }
};

// The named nodes of a scene (all of them, or without the ones in a_oSkip), the two
// cameras' nodes and, last, the node "SceneManager" with a CTestSceneManager.
inline CTestSceneManager* BuildSceneTree(eng::World& a_oWorld, const std::string& a_oSuffix = "") {
  eng::Node* pUITop = a_oWorld.CreateNode("UIRoot");
  eng::Node* pCanvas = pUITop->CreateChild("Canvas");
  pCanvas->AddComponent<eng::Canvas>();
  for (const char* pName : {"UIs", "AnchorUIs", "LeftUIs", "RightUIs", "TopUIs", "BottomUIs"}) pCanvas->CreateChild(pName);
  pCanvas->CreateChild("PopupUIs")->AddComponent<eng::Canvas>();
  pCanvas->CreateChild("TopmostUIs")->AddComponent<eng::Canvas>();
  eng::Node* pBase = a_oWorld.CreateNode("Base");
  eng::Node* pObjBase = pBase->CreateChild("ObjRoot");
  for (const char* pName : {"Objs", "AnchorObjs", "LeftObjs", "RightObjs", "TopObjs", "BottomObjs"}) {
    pObjBase->CreateChild(pName);
  }
  pBase->CreateChild("CanvasObjs");
  a_oWorld.CreateNode("UI Camera");
  a_oWorld.CreateNode("Main Camera");
  // A marker of which scene a lookup found.
  a_oWorld.CreateNode("Marker" + a_oSuffix);
  return a_oWorld.CreateNode("SceneManager")->AddComponent<CTestSceneManager>();
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() : m_stSavedHooks(CSceneManager::Hooks()) { Fresh(); }
  ~ShellTest() override {
    // The singletons' nodes go while the world still exists.
    eng::ResetServices();
    CSceneManager::ResetStatics();
    CSceneManager::Hooks() = m_stSavedHooks;
  }
  void SetUp() override { m_oNavStack.Install(); }
  void TearDown() override { eng::ResetServices(); }

  static void Fresh() {
    // The shell's templates (the touch responder) name engine and framework types.
    eng::RegisterUiComponents();
    RegisterFrameworkComponents();
    eng::ResetServices();
    CSceneManager::ResetStatics();
    CSceneManager::Hooks() = {};
  }

  void Frames(int a_nNumFrames, float a_fRealDelta = 1.0f / 30.0f) {
    for (int i = 0; i < a_nNumFrames; ++i) m_oLoop.Frame(a_fRealDelta);
  }
  // Registers a scene of the named-node tree under a_oName.
  void AddSceneBuilder(const std::string& a_oName, int* a_pNumBuilds = nullptr) {
    m_oWorld.RegisterSceneBuilder(a_oName, [a_oName, a_pNumBuilds](eng::World& a_oWorld, eng::Scene&) {
      if (a_pNumBuilds != nullptr) ++*a_pNumBuilds;
      BuildSceneTree(a_oWorld, a_oName);
    });
  }

  STSceneManagerHooks m_stSavedHooks;  // the hooks other modules installed, put back afterwards
  CTestNavStack m_oNavStack;  // outlives the world: destroyed components still reach it
  eng::World m_oWorld;
  eng::MainLoop m_oLoop{m_oWorld, eng::LoopOptions{}};
};

}  // namespace shell_test
