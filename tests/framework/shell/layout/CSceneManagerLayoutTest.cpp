// A root scene manager lays its scene out and keeps per-scene pools.
#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CScenePool.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Makes the two layout steps of CSceneManager callable from a test, so that they can be run one
// after the other with checks in between.
class TestSceneManager : public CSceneManager {
 public:
  std::string SceneName() const override { return "Untitled"; }
  using CSceneManager::SetupOffsets;
  using CSceneManager::SetupScene;
};

class CSceneManagerLayoutTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The hooks are copied before the statics are reset and put back as the last use of them in
    // TearDown, so other tests find them as they were.
    m_stSavedHooks = CSceneManager::Hooks();
    CSceneManager::ResetStatics();
    CSceneManager::IsAwake = true;
    RegisterResourceComponents();
    // The world is created after the statics are reset, so a manager added to it starts from clean
    // shared state.
    m_pWorld = std::make_unique<eng::World>();
  }
  void TearDown() override {
    eng::ResetServices();
    // The world goes before the statics are reset, so anything its scene manager writes while
    // being destroyed is cleared as well.
    m_pWorld.reset();
    CSceneManager::ResetStatics();
    CSceneManager::Hooks() = m_stSavedHooks;
    FrameworkTest::TearDown();
  }
  eng::Node* Make(const std::string& a_oName, eng::Node* a_pParent = nullptr) {
    return m_pWorld->CreateNode(a_oName, a_pParent);
  }
  // The fixed tree of a scene, then its manager.
  TestSceneManager* BuildScene() {
    eng::Node* pUICamera = Make("UI Camera");
    pUICamera->AddComponent<eng::Camera>();
    eng::Node* pMainCamera = Make("Main Camera");
    pMainCamera->SetTag("MainCamera");
    pMainCamera->AddComponent<eng::Camera>();
    pMainCamera->AddComponent<eng::AudioListener>();
    eng::Node* pUIRoot = Make("UIRoot");
    eng::Node* pCanvas = Make("Canvas", pUIRoot);
    pCanvas->AddComponent<eng::Canvas>();
    pCanvas->AddComponent<eng::CanvasScaler>();
    for (const char* pName : {"UIs", "AnchorUIs", "TopUIs", "CanvasObjs"}) Make(pName, pCanvas);
    Make("PopupUIs", pCanvas)->AddComponent<eng::Canvas>();
    Make("TopmostUIs", pCanvas)->AddComponent<eng::Canvas>();
    eng::Node* pBase = Make("Base");
    eng::Node* pObjRoot = Make("ObjRoot", pBase);
    for (const char* pName : {"Objs", "AnchorObjs", "LeftObjs", "RightObjs", "TopObjs", "BottomObjs"})
      Make(pName, pObjRoot);
    // The manager is added last because it lays the scene out as soon as it is added: its nodes
    // must already exist under the names it looks for.
    return Make("SceneManager")->AddComponent<TestSceneManager>();
  }
  STSceneManagerHooks m_stSavedHooks;  // what other modules installed, put back afterwards
  std::unique_ptr<eng::World> m_pWorld;
};

TEST_F(CSceneManagerLayoutTest, ATallScreenWithANotchPlacesEdgeRootsCamerasAndSorting) {
  eng::AppFacts::Instance().screenWidth = 1080;
  eng::AppFacts::Instance().screenHeight = 2340;
  // The width gives 1080 / 720 = 1.5 pixels per unit, so the canvas is 2340 / 1.5 = 1560 units
  // high. The safe area ends 90 pixels below the top, which makes a top offset of -60.
  eng::AppFacts::Instance().safeArea = {0, 0, 1080, 2250};
  TestSceneManager* pManager = BuildScene();
  // Offsets first: SetupScene places the edge roots from the canvas size and the offsets measured
  // here.
  pManager->SetupOffsets();
  EXPECT_NEAR(CSceneManager::CanvasSize.y, 1560.0f, 1e-3f);
  EXPECT_NEAR(CSceneManager::TopUIOffset, -60.0f, 1e-3f);
  pManager->SetupScene();

  eng::Node* pTopUIs = m_pWorld->FindNode("TopUIs");
  // Half the canvas height less the notch: 780 - 60 = 720. The UI root and the object root must
  // agree, so that both kinds of content line up.
  EXPECT_NEAR(eng::RectTransform::Of(pTopUIs)->GetAnchoredPosition().y, 720.0f, 1e-3f);
  EXPECT_NEAR(m_pWorld->FindNode("TopObjs")->GetLocalPosition().y, 720.0f, 1e-3f);
  // The popup root ends centred, so a popup at the origin sits mid-screen.
  EXPECT_EQ(glm::vec2(m_pWorld->FindNode("PopupUIs")->GetLocalPosition()), glm::vec2(0.0f));

  EXPECT_EQ(pManager->SubPopupUICanvas()->sortingOrder, pManager->SubUICanvas()->sortingOrder + 127);
  EXPECT_EQ(pManager->SubTopmostUICanvas()->sortingOrder, pManager->SubUICanvas()->sortingOrder + 255);
  EXPECT_EQ(pManager->SubUICanvas()->worldCamera.Get(), pManager->SubUICamera());
  EXPECT_TRUE(pManager->SubUICamera()->orthographic);
  EXPECT_NEAR(pManager->SubMainCamera()->fieldOfView, 104.0f, 0.05f);
  EXPECT_TRUE(pManager->SubMainCamera()->GetNode()->GetComponent<eng::AudioListener>()->IsEnabled());
}

TEST_F(CSceneManagerLayoutTest, BeforeTheCanvasIsMeasuredTheSceneIsLaidOutForTheCurrentScreen) {
  eng::AppFacts::Instance().screenWidth = 1440;
  eng::AppFacts::Instance().screenHeight = 1920;
  // The layout has to measure the screen by itself here: the statics were reset and nothing has
  // set a canvas size yet.
  ASSERT_EQ(CSceneManager::CanvasSize, glm::vec2(0.0f));
  BuildScene();
  // A layout worked out from the unmeasured size of 0 could shrink the objects to nothing, which
  // this check would catch.
  EXPECT_NE(m_pWorld->FindNode("ObjRoot")->GetLocalScale(), glm::vec3(0.0f));
  // A 960-unit canvas; the right edge root sits on the right blind's inner edge.
  EXPECT_NEAR(m_pWorld->FindNode("RightObjs")->GetLocalPosition().x, 360.0f, 1e-3f);
  // 1920 / 1280 = 1.5 pixels per unit and 1440 / 1.5 = 960. The anchor root spans the whole
  // canvas, blinds included, unlike the right edge root at 480 - 120 = 360.
  EXPECT_NEAR(eng::RectTransform::Of(m_pWorld->FindNode("AnchorUIs"))->GetSizeDelta().x, 960.0f, 1e-3f);
}

TEST_F(CSceneManagerLayoutTest, ScenePoolsSpawnWithLocalPoseAndForgetUnknownKeys) {
  TestSceneManager* pManager = BuildScene();
  eng::Node* pObjs = m_pWorld->FindNode("Objs");
  eng::Node* pTemplate = Make("Target");
  // The template is switched off so that it does not show in the scene; a spawned copy must still
  // come out active.
  pTemplate->SetActive(false);
  pManager->AddObjPool("Target", pTemplate, pObjs);
  ASSERT_NE(pManager->GetObjPool("Target"), nullptr);
  // No count was passed, so these ten nodes are the pool's default stock. The template is not
  // among them, as it sits outside pObjs.
  EXPECT_EQ(pObjs->GetChildCount(), 10u);

  // Mind the argument order: scale, then angles in degrees, then position. The position is local
  // to the pool's parent.
  eng::Node* pNode = pManager->SpawnObj("Target", "T1", glm::vec3(2.0f), glm::vec3(0, 90, 0), glm::vec3(5, 0, 0));
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(pNode->GetName(), "T1");
  EXPECT_TRUE(pNode->IsActiveSelf());
  EXPECT_EQ(pNode->GetLocalPosition(), glm::vec3(5, 0, 0));
  EXPECT_EQ(pNode->GetLocalScale(), glm::vec3(2.0f));
  EXPECT_NEAR(pNode->GetLocalEulerAngles().y, 90.0f, 1e-3f);

  // A key without a pool leaves the node untouched and active. With the right key, the node is
  // switched off.
  pManager->DespawnObj("Nope", pNode);
  EXPECT_TRUE(pNode->IsActiveSelf());
  pManager->DespawnObj("Target", pNode);
  EXPECT_FALSE(pNode->IsActiveSelf());

  // T2 is still in use when the pool is removed, so the final count also covers nodes that were
  // not handed back.
  pManager->SpawnObj("Target", "T2");
  pManager->RemoveObjPool("Target", true);
  EXPECT_EQ(pManager->GetObjPool("Target"), nullptr);
  // The pool is gone at once, but its nodes are counted after a step, when their destruction has
  // been carried out.
  m_pWorld->Step(0.02f);
  EXPECT_EQ(pObjs->GetChildCount(), 0u);
}

}  // namespace
