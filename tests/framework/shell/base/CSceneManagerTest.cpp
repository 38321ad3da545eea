/*
 * Tests the scene manager through its static state: redirection to the init scene, node lookup per
 * scene, back-key routing, file dialogs, touch responders, screen fades, component destruction and
 * object pools. Scenes are built by registered builders, and their managers take effect as
 * LoadScene and the following frames run. The flags IsInit, IsSetup and IsLateSetup are set by
 * hand to imitate the stages of a start. Hooks stand in for the navigation stack, the file browser
 * and the pools, and the fixture puts the hooks and statics back after each test.
 */
#include "framework/shell/base/CSceneManager.h"

#include <gtest/gtest.h>

#include "framework/shell/KCDefine.h"
#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include <filesystem>

#include "platform/core/AppFacts.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace {

using shell_test::CTestSceneManager;
using ENodeRef = CSceneManager::ENodeRef;

class CSceneManagerTest : public shell_test::ShellTest {
 protected:
  // Gives null when no manager for that scene is alive, which the tests use to check that a scene
  // is gone.
  CTestSceneManager* Manager(const std::string& a_oSceneName) {
    return CSceneManager::GetSubSceneManager<CTestSceneManager>(a_oSceneName);
  }
  // Opens the init scene directly, as a normal start does.
  CTestSceneManager* OpenInitScene() {
    // The builder must be registered before the load asks for the scene. As this is the init scene
    // itself, no redirect follows and its manager is the root after one frame.
    AddSceneBuilder(KCDefine::B_SCENE_NAME_INIT);
    m_oWorld.LoadScene(KCDefine::B_SCENE_NAME_INIT);
    Frames(1);
    return Manager(KCDefine::B_SCENE_NAME_INIT);
  }
};

TEST_F(CSceneManagerTest, AFirstSceneOtherThanInitIsReplacedByTheInitSceneOnce) {
  int nNumInitBuilds = 0;
  AddSceneBuilder(KCDefine::B_SCENE_NAME_INIT, &nNumInitBuilds);
  AddSceneBuilder("01.TestScene");
  m_oWorld.LoadScene("01.TestScene");
  // Checked before any frame has run: waking the first manager must set the app-wide state and
  // frame rate during LoadScene itself.
  EXPECT_TRUE(CSceneManager::IsAwake);
  EXPECT_EQ(CSceneManager::AwakeSceneName, "01.TestScene");
  EXPECT_EQ(eng::Time::Instance().TargetFrameRate(), 30);

  Frames(5);
  EXPECT_EQ(CSceneManager::RootSceneName(), KCDefine::B_SCENE_NAME_INIT);
  // One build only: the init scene's own manager must not start another redirect.
  EXPECT_EQ(nNumInitBuilds, 1);
  EXPECT_EQ(Manager("01.TestScene"), nullptr);
  CTestSceneManager* pInit = Manager(KCDefine::B_SCENE_NAME_INIT);
  ASSERT_NE(pInit, nullptr);
  EXPECT_TRUE(pInit->IsRootScene());
  // As the bottom of the navigation stack, the root manager must not be taken off by a back key.
  EXPECT_TRUE(pInit->IsIgnoreNavStackEvent);
  // The redirected manager went before IsInit: it left the schedule list and the
  // navigation stack all the same (the frames above would have touched it).
  EXPECT_EQ(CScheduleManager::Inst().NumComponents(), 1u);
  ASSERT_EQ(m_oNavStack.m_oStack.size(), 1u);
  EXPECT_EQ(m_oNavStack.m_oStack[0].Get(), pInit);
}

TEST_F(CSceneManagerTest, WithoutAnInitSceneTheFirstSceneStaysAndTheErrorIsLogged) {
  eng::LogCapture oLog;
  // Assets without the shipped init scene.
  const std::string oSavedAssets = eng::AppFacts::Instance().assetsPath;
  // A scene can come from a builder or from the assets. No init builder is registered here and
  // this folder is empty, so the redirect finds neither.
  const auto oEmpty = std::filesystem::temp_directory_path() / "longshot-no-init-scene";
  std::filesystem::create_directories(oEmpty);
  eng::AppFacts::Instance().assetsPath = oEmpty.string();
  AddSceneBuilder("01.TestScene");
  m_oWorld.LoadScene("01.TestScene");
  Frames(3);
  EXPECT_EQ(CSceneManager::RootSceneName(), "01.TestScene");
  EXPECT_NE(Manager("01.TestScene"), nullptr);
  EXPECT_TRUE(oLog.Contains("'00.InitScene' does not exist", eng::LogType::Error));
  // AppFacts is shared by all tests. The checks above are EXPECTs, which carry on after a failure,
  // so the path is put back even then.
  eng::AppFacts::Instance().assetsPath = oSavedAssets;
}

TEST_F(CSceneManagerTest, NamedNodesAreFoundInTheRootAndInAdditiveScenes) {
  CTestSceneManager* pRoot = OpenInitScene();
  ASSERT_NE(pRoot, nullptr);
  eng::Scene* pRootScene = m_oWorld.GetSceneByName(KCDefine::B_SCENE_NAME_INIT);
  const auto& oNames = CSceneManager::NodeNames();
  for (std::size_t i = 0; i < CSceneManager::NUM_NODE_REFS; ++i) {
    auto eRef = static_cast<ENodeRef>(i);
    // These two references have no node in the test tree and must give null without counting as an
    // error.
    bool bIsOptional = eRef == ENodeRef::OBJ_CANVAS_TOP || eRef == ENodeRef::OBJ_CANVAS_BASE;
    SCOPED_TRACE(std::string(oNames[i]));
    EXPECT_EQ(pRoot->SubNode(eRef), bIsOptional ? nullptr : pRootScene->FindNode(oNames[i]));
    // With a single scene loaded, the static root lookup and the manager's own lookup must agree
    // for every reference.
    EXPECT_EQ(CSceneManager::RootNode(eRef), pRoot->SubNode(eRef));
  }
  EXPECT_EQ(CSceneManager::RootSceneManager.Get(), pRoot);
  EXPECT_NE(CSceneManager::UICanvas.Get(), nullptr);
  EXPECT_NE(CSceneManager::PopupUICanvas.Get(), CSceneManager::UICanvas.Get());

  AddSceneBuilder(KCDefine::B_SCENE_NAME_SETUP);
  // An additive load keeps the init scene as root, so the second manager must register itself
  // without taking over the root statics.
  m_oWorld.LoadScene(KCDefine::B_SCENE_NAME_SETUP, eng::LoadSceneMode::Additive);
  Frames(1);
  CTestSceneManager* pSub = Manager(KCDefine::B_SCENE_NAME_SETUP);
  ASSERT_NE(pSub, nullptr);
  EXPECT_FALSE(pSub->IsRootScene());
  eng::Scene* pSubScene = m_oWorld.GetSceneByName(KCDefine::B_SCENE_NAME_SETUP);
  // Both scenes contain a node named "UIs", so a search across the whole world could return the
  // wrong one. Each manager must look in its own scene.
  EXPECT_EQ(pSub->SubNode(ENodeRef::UI_ROOT), pSubScene->FindNode("UIs"));
  EXPECT_EQ(CSceneManager::RootNode(ENodeRef::UI_ROOT), pRootScene->FindNode("UIs"));
  EXPECT_EQ(CSceneManager::RootSceneManager.Get(), pRoot);
  EXPECT_EQ(CSceneManager::GetSubSceneManager<CTestSceneManager>(KCDefine::B_SCENE_NAME_INIT), pRoot);
  EXPECT_EQ(CSceneManager::FindSubSceneManager("01.NoScene"), nullptr);

  m_oWorld.UnloadSceneAsync(KCDefine::B_SCENE_NAME_SETUP);
  // The unload is asynchronous, so frames must pass before the manager disappears from the lookup.
  Frames(2);
  EXPECT_EQ(Manager(KCDefine::B_SCENE_NAME_SETUP), nullptr);
  EXPECT_EQ(Manager(KCDefine::B_SCENE_NAME_INIT), pRoot);
}

TEST_F(CSceneManagerTest, BackKeyReachesTheStackOnlyInTheRootManagerOnceTheAppIsInit) {
  // One combination of start-up flags, and whether a back key pressed under it should reach the
  // navigation stack.
  struct STCase {
    const char* m_pName;
    bool m_bIsInit, m_bIsSetup, m_bIsLateSetup;
    bool m_bIsReceived;
  };
  // The middle row shows that init and set-up are not enough: the key is held back until late
  // set-up is done too.
  const STCase oCases[] = {
      {"before any set-up", false, false, false, false},
      {"init and set-up only", true, true, false, false},
      {"app init", true, true, true, true},
  };
  OpenInitScene();
  AddSceneBuilder(KCDefine::B_SCENE_NAME_SETUP);
  m_oWorld.LoadScene(KCDefine::B_SCENE_NAME_SETUP, eng::LoadSceneMode::Additive);
  Frames(1);
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    CSceneManager::IsInit = stCase.m_bIsInit;
    CSceneManager::IsSetup = stCase.m_bIsSetup;
    CSceneManager::IsLateSetup = stCase.m_bIsLateSetup;
    // The list collects events across cases, so it is emptied to count just the key injected
    // below.
    m_oNavStack.m_oSentEvents.clear();
    eng::Input::Instance().InjectBackKey();
    Frames(1);
    // The sub-scene's manager sees the key too; only the root's may pass it on once.
    EXPECT_EQ(m_oNavStack.m_oSentEvents.size(), stCase.m_bIsReceived ? 1u : 0u);
  }
  // The root manager ignores the event itself: it stays on the stack.
  EXPECT_TRUE(m_oNavStack.Contains(Manager(KCDefine::B_SCENE_NAME_INIT)));
}

TEST_F(CSceneManagerTest, BackKeyCancelsAnOpenFileDialogInsteadOfReachingTheStack) {
  OpenInitScene();
  // With all three flags set the key would normally go to the stack, so an empty stack record
  // below can only be due to the dialog.
  CSceneManager::IsInit = CSceneManager::IsSetup = CSceneManager::IsLateSetup = true;
  int nNumShown = 0, nNumHidden = 0, nNumCancels = 0, nNumOKs = 0;
  CSceneManager::Hooks().ShowFileBrowser = [&](STSceneManagerHooks::STFileBrowserArgs a_stArgs) {
    ++nNumShown;
    EXPECT_EQ(a_stArgs.m_oTitle, "Load");
    EXPECT_EQ(a_stArgs.m_oBtnText, "Select");
  };
  CSceneManager::Hooks().HideFileBrowser = [&] { ++nNumHidden; };
  CSceneManager::ShowLoadDialog([&](const std::vector<std::string>&) { ++nNumOKs; }, [&] { ++nNumCancels; });
  // The open dialog is covered by a touch responder under this key; its absence later shows that
  // the dialog has been closed completely.
  ASSERT_NE(CSceneManager::GetTouchResponder("SceneMDialogTouchResponder"), nullptr);
  // A second dialog while one is open is cancelled at once.
  int nNumSecondCancels = 0;
  // The OK callback may be null. This request must not reach the browser hook either, which is why
  // nNumShown is still 1 below.
  CSceneManager::ShowSaveDialog(nullptr, [&] { ++nNumSecondCancels; });
  EXPECT_EQ(nNumSecondCancels, 1);

  eng::Input::Instance().InjectBackKey();
  Frames(1);
  EXPECT_EQ(nNumShown, 1);
  EXPECT_EQ(nNumCancels, 1);
  EXPECT_EQ(nNumHidden, 1);
  // The dialog uses up the key press: it cancels and hides the browser, and the stack gets nothing
  // from the same press.
  EXPECT_TRUE(m_oNavStack.m_oSentEvents.empty());
  EXPECT_EQ(CSceneManager::GetTouchResponder("SceneMDialogTouchResponder"), nullptr);
  // The browser's late answer finds no callback any more.
  CSceneManager::OnDialogOK({"/tmp/a"});
  EXPECT_EQ(nNumOKs, 0);

  // With the dialog closed, the next press must take its normal way to the stack again.
  eng::Input::Instance().InjectBackKey();
  Frames(1);
  EXPECT_EQ(m_oNavStack.m_oSentEvents.size(), 1u);
}

TEST_F(CSceneManagerTest, TouchRespondersOpenOncePerKeyAndCloseWithOrWithoutAnimation) {
  OpenInitScene();
  eng::Node* pParent = CSceneManager::TopmostUIRoot();
  const glm::vec4 stColor(0.0f, 0.0f, 0.0f, 0.5f);
  std::vector<eng::Node*> oShown;
  auto oOnShown = [&](eng::Node* a_oNode) { oShown.push_back(a_oNode); };

  CSceneManager::ShowTouchResponder(pParent, "A", stColor, oOnShown, true);
  eng::Node* pA = CSceneManager::GetTouchResponder("A");
  ASSERT_NE(pA, nullptr);
  // The node's name is a fixed prefix followed by the key.
  EXPECT_EQ(pA->GetName(), "SceneMTouchResponder_A");
  EXPECT_EQ(pA->GetParent(), pParent);
  ASSERT_EQ(oShown, std::vector<eng::Node*>{pA});
  EXPECT_FLOAT_EQ(pA->GetComponent<eng::Image>()->GetColor().a, 0.5f);
  // The key is already open, so neither a second node nor a second callback may result.
  CSceneManager::ShowTouchResponder(pParent, "A", stColor, oOnShown);
  EXPECT_EQ(oShown.size(), 1u);

  // Animated: the callback waits for the animation.
  auto oCreator = [](eng::Node* a_oNode, const std::string&, const glm::vec4& a_stTo, float a_fDuration) {
    return CSceneManager::RootSceneManager->CreateScreenFadeInAni(a_oNode, "", a_stTo, a_fDuration);
  };
  CSceneManager::ShowTouchResponder(pParent, "B", stColor, oOnShown, false, 0.3f, oCreator);
  eng::Node* pB = CSceneManager::GetTouchResponder("B");
  EXPECT_EQ(oShown.size(), 1u);
  // Twelve frames of 1/30 s are 0.4 s, which covers the 0.3 s animation. Before them the responder
  // can already be found by its key, but its callback has not run.
  Frames(12);
  ASSERT_EQ(oShown.size(), 2u);
  EXPECT_EQ(oShown[1], pB);
  EXPECT_NEAR(pB->GetComponent<eng::Image>()->GetColor().a, 0.5f, 1e-4f);

  int nNumClosed = 0;
  // Without an animation creator the responder closes at once: the key is free on the next line,
  // and the callback is not used.
  CSceneManager::CloseTouchResponder("A", stColor, [&](eng::Node*) { ++nNumClosed; });
  EXPECT_EQ(CSceneManager::GetTouchResponder("A"), nullptr);
  CSceneManager::CloseTouchResponder("B", glm::vec4(0.0f), [&](eng::Node*) { ++nNumClosed; }, 0.3f, oCreator);
  // Closing a key that is not open is ignored, callback included.
  CSceneManager::CloseTouchResponder("NotOpen", stColor, [&](eng::Node*) { ++nNumClosed; });
  Frames(12);
  EXPECT_EQ(nNumClosed, 1);  // only the animated close calls back
  EXPECT_EQ(pParent->GetChildCount(), 0u);

  // A responder destroyed from outside frees its key.
  CSceneManager::ShowTouchResponder(pParent, "C", stColor, nullptr);
  // The node is destroyed behind the manager's back. If its entry stayed, the key would count as
  // open and could never be shown again.
  m_oWorld.Destroy(CSceneManager::GetTouchResponder("C"));
  Frames(1);
  EXPECT_EQ(CSceneManager::GetTouchResponder("C"), nullptr);
  CSceneManager::ShowTouchResponder(pParent, "C", stColor, oOnShown);
  EXPECT_NE(CSceneManager::GetTouchResponder("C"), nullptr);
}

TEST_F(CSceneManagerTest, ScreenFadeInCallsBackAfterItsAnimationOrAtOnceWhenAnimationsAreIgnored) {
  CTestSceneManager* pRoot = OpenInitScene();
  eng::Node* pAbsRoot = m_oWorld.CreateNode("ScreenAbsUIRoot");
  // The fade responder is created below this node, which the test tree does not contain, so it is
  // supplied by hand.
  CSceneManager::ScreenAbsUIRoot = pAbsRoot;

  for (bool bIsIgnoreAni : {true, false}) {
    SCOPED_TRACE(bIsIgnoreAni ? "ignore animations" : "animated");
    pRoot->IsIgnoreAni = bIsIgnoreAni;
    int nNumCalls = 0;
    // Starts as a node that is not null, so that the null expected with ignored animations must
    // really come from the callback.
    eng::Node* pCalledWith = pAbsRoot;
    pRoot->StartScreenFadeInAni(
        [&](eng::Node* a_oNode) {
          ++nNumCalls;
          pCalledWith = a_oNode;
        },
        0.15f);
    if (bIsIgnoreAni) {
      EXPECT_EQ(nNumCalls, 1);
      // Without an animation no responder is created, so the callback gets null. Code in such a
      // callback must be able to handle that.
      EXPECT_EQ(pCalledWith, nullptr);
      EXPECT_EQ(CSceneManager::GetTouchResponder("ScreenFTouchResponder"), nullptr);
      continue;
    }
    // No frame has run since the start, so an animated fade must not have called back yet.
    EXPECT_EQ(nNumCalls, 0);
    eng::Node* pFade = CSceneManager::GetTouchResponder("ScreenFTouchResponder");
    ASSERT_NE(pFade, nullptr);
    EXPECT_EQ(pFade->GetParent(), pAbsRoot);
    // Six frames are 0.2 s, more than the 0.15 s of the fade. Afterwards the responder stays,
    // fully opaque, until the fade-out removes it.
    Frames(6);
    EXPECT_EQ(nNumCalls, 1);
    EXPECT_EQ(pCalledWith, pFade);
    EXPECT_NEAR(pFade->GetComponent<eng::Image>()->GetColor().a, 1.0f, 1e-4f);

    pRoot->StartScreenFadeOutAni(0.15f);
    Frames(6);
    EXPECT_EQ(CSceneManager::GetTouchResponder("ScreenFTouchResponder"), nullptr);
    EXPECT_EQ(pAbsRoot->GetChildCount(), 0u);
  }
}

TEST_F(CSceneManagerTest, ComponentsDestroyedBeforeInitLeaveTheScheduleListAndTheStack) {
  OpenInitScene();
  // The init flags are still unset, so this test covers destruction while the app does not yet
  // count as running.
  ASSERT_FALSE(CSceneManager::IsAppRunning());
  auto* pComponent = m_oWorld.CreateNode("Pushed")->AddComponent<shell_test::CCounter>();
  int nNumDestroyCallbacks = 0;
  pComponent->DestroyCallback = [&](CComponent*) { ++nNumDestroyCallbacks; };
  CScheduleManager::Inst().AddComponent(pComponent);
  Frames(1);
  CSceneManager::Hooks().NavStackPush(pComponent);
  ASSERT_TRUE(CScheduleManager::Inst().IsRegistered(pComponent));

  m_oWorld.Destroy(pComponent->GetNode());
  Frames(2);
  EXPECT_FALSE(m_oNavStack.Contains(pComponent));
  EXPECT_EQ(m_oNavStack.m_oStack.size(), 1u);  // the init scene's manager
  // Only the init scene's manager is left. Removal from the schedule list and the stack must not
  // depend on the app running, or both would keep entries for dead components.
  EXPECT_EQ(CScheduleManager::Inst().NumComponents(), 1u);
  EXPECT_EQ(nNumDestroyCallbacks, 0);  // the owner's hook is for a running app
}

TEST_F(CSceneManagerTest, QuittingCompletesTweensAndStopsOwnersDestroyHooksButNotTheScheduleHook) {
  OpenInitScene();
  // Setting IsInit makes the app count as running, so the owner's destroy callback is expected
  // here, unlike in the test before.
  CSceneManager::IsInit = true;
  struct STCase {
    bool m_bIsQuit;
    int m_nNumDestroyCallbacks;
  };
  // The running case has to come first: once the quit message is sent the app no longer counts as
  // running, and nothing in the loop undoes that.
  for (const STCase& stCase : {STCase{false, 1}, STCase{true, 0}}) {
    SCOPED_TRACE(stCase.m_bIsQuit ? "quitting" : "running");
    float fValue = 0.0f;
    eng::TweenFloat([&] { return fValue; }, [&](const float& a_fValue) { fValue = a_fValue; }, 1.0f, 10.0f);
    auto* pComponent = m_oWorld.CreateNode("Component")->AddComponent<shell_test::CCounter>();
    int nNumDestroyCallbacks = 0;
    pComponent->DestroyCallback = [&](CComponent*) { ++nNumDestroyCallbacks; };
    CScheduleManager::Inst().AddComponent(pComponent);
    Frames(1);
    if (stCase.m_bIsQuit) {
      m_oWorld.BroadcastMessage(CSceneManager::QUIT_MESSAGE);
      // The tween lasts 10 s and only one frame has passed, so the end value shows that quitting
      // completed it.
      EXPECT_FLOAT_EQ(fValue, 1.0f);
      EXPECT_FALSE(CSceneManager::IsAppRunning());
    }
    m_oWorld.Destroy(pComponent->GetNode());
    Frames(2);
    EXPECT_EQ(nNumDestroyCallbacks, stCase.m_nNumDestroyCallbacks);
    // In both cases the component leaves the schedule list; quitting silences only the owner's
    // callback.
    EXPECT_EQ(CScheduleManager::Inst().NumComponents(), 1u);
  }
}

TEST_F(CSceneManagerTest, BackKeyTakesAnOrdinaryComponentOffTheStackUnlessItIgnoresTheEvent) {
  OpenInitScene();
  CSceneManager::IsInit = CSceneManager::IsSetup = CSceneManager::IsLateSetup = true;
  auto* pIgnoring = m_oWorld.CreateNode("Ignoring")->AddComponent<shell_test::CCounter>();
  pIgnoring->IsIgnoreNavStackEvent = true;
  auto* pPopup = m_oWorld.CreateNode("Popup")->AddComponent<shell_test::CCounter>();
  // The test stack sends an event only to its last entry, so the push order puts the popup above
  // the ignoring component.
  CSceneManager::Hooks().NavStackPush(pIgnoring);
  CSceneManager::Hooks().NavStackPush(pPopup);

  eng::Input::Instance().InjectBackKey();
  Frames(1);
  EXPECT_FALSE(m_oNavStack.Contains(pPopup));
  // With the popup gone this press reaches the ignoring component, which must stay where it is.
  eng::Input::Instance().InjectBackKey();
  Frames(1);
  EXPECT_TRUE(m_oNavStack.Contains(pIgnoring));
}

// Keeps copies as children of its parent; counts what the manager asks of it.
class CFakePool : public CBaseObjPool {
 public:
  CFakePool(eng::Node* a_oTemplate, eng::Node* a_oParent) : m_oTemplate(a_oTemplate), m_oParent(a_oParent) {}
  eng::Node* Spawn() override {
    eng::Node* pCopy = m_oTemplate->GetWorld()->Instantiate(*m_oTemplate, m_oParent.Get());
    // Copies of an inactive template start inactive as well, so each one is switched on before it
    // is handed out.
    pCopy->SetActive(true);
    return pCopy;
  }
  void Despawn(eng::Node* a_oObj, bool a_bIsDestroy) override {
    // An object is either destroyed or just switched off. Nothing is reused here, since Spawn
    // makes a new copy each time.
    if (a_bIsDestroy) {
      a_oObj->GetWorld()->Destroy(a_oObj);
    } else {
      a_oObj->SetActive(false);
    }
  }
  void Clear(bool) override { ++*m_pNumClears; }
  eng::Handle<eng::Node> m_oTemplate, m_oParent;
  // Must be set before Clear runs, which writes through it without a check; the hook in the test
  // sets it straight after construction.
  int* m_pNumClears = nullptr;
};

TEST_F(CSceneManagerTest, ObjectPoolsAreKeptPerKeyAndSpawnCopiesWithTheirTransform) {
  CTestSceneManager* pManager = OpenInitScene();
  int nNumClears = 0;
  int nNumMade = 0;
  // The manager gets its pools from this hook. The calls below give no number of objects, so the
  // 10 expected here is the default of AddObjPool.
  CSceneManager::Hooks().CreateObjPool = [&](eng::Node* a_oTemplate, eng::Node* a_oParent, int a_nNumObjs) {
    ++nNumMade;
    EXPECT_EQ(a_nNumObjs, 10);
    auto oPool = std::make_unique<CFakePool>(a_oTemplate, a_oParent);
    // The counter lives outside the pool so that it can still be read after the manager has
    // removed the pool.
    oPool->m_pNumClears = &nNumClears;
    return oPool;
  };
  eng::Node* pTemplate = m_oWorld.CreateNode("Target");
  pTemplate->SetActive(false);
  eng::Node* pParent = CSceneManager::ObjRoot();
  pManager->AddObjPool("Targets", pTemplate, pParent);
  pManager->AddObjPool("Targets", pTemplate, pParent);  // an existing key is kept
  EXPECT_EQ(nNumMade, 1);

  // The vectors are scale, rotation in degrees and local position, in that order. All three have
  // the same type, so swapped arguments would compile.
  eng::Node* pObj = pManager->SpawnObj("Targets", "Target_1", glm::vec3(2.0f), glm::vec3(0.0f, 90.0f, 0.0f),
                                       glm::vec3(1.0f, 2.0f, 3.0f));
  ASSERT_NE(pObj, nullptr);
  EXPECT_EQ(pObj->GetName(), "Target_1");
  EXPECT_EQ(pObj->GetParent(), pParent);
  EXPECT_EQ(pObj->GetLocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(pObj->GetLocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_NEAR(pObj->GetLocalEulerAngles().y, 90.0f, 1e-3f);
  // When the transform is left out the copy gets a scale of one.
  EXPECT_EQ(pManager->SpawnObj("Targets", "Target_2")->GetLocalScale(), glm::vec3(1.0f));

  pManager->DespawnObj("Targets", pObj);
  // Without a destroy argument the object is only switched off, so pObj can still be read and used
  // below.
  EXPECT_FALSE(pObj->IsActiveSelf());
  pManager->DespawnObj("NoPool", pObj);  // ignored
  pManager->RemoveObjPool("NoPool");
  pManager->RemoveObjPool("Targets", true);
  // Exactly one clear: removing an unknown key touches no other pool, and removing a known one
  // clears it before its key is gone.
  EXPECT_EQ(nNumClears, 1);
  EXPECT_EQ(pManager->GetObjPool("Targets"), nullptr);
}

}  // namespace
