// The framework sample scene from its data file, driven like a player would:
// taps through injected pointer input, the back key through Input.
#include <gtest/gtest.h>

#include "framework/shell/popup/CSampleSceneManager.h"
#include "framework/shell/popup/PopupTestSupport.h"
#include "platform/core/AppFacts.h"
#include "platform/core/CameraProjection.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/FileBrowser.h"
#include "platform/ui/Text.h"

namespace {

class CSampleSceneTest : public popup_test::PopupTest {
 protected:
  void SetUp() override {
    InstallPopupHooks();
    eng::RegisterRenderComponents();
    m_oWorld.AddSystem(&m_oEvents);
    ASSERT_TRUE(m_oWorld.LoadScene(CSampleSceneManager::SCENE_NAME));
    Frames(2);
  }
  void TearDown() override {
    m_oWorld.RemoveSystem(&m_oEvents);
    PopupTest::TearDown();
  }
  // Down and up at the node's centre on screen: through its canvas's camera when
  // it has one, else in overlay units (pixels).
  void Tap(const std::string& a_oName) {
    eng::Node* pNode = m_oWorld.FindNode(a_oName);
    ASSERT_NE(pNode, nullptr) << a_oName;
    glm::vec2 stAt(pNode->GetPosition());
    eng::Canvas* pCanvas = pNode->GetComponentInParent<eng::Canvas>();
    if (auto* pRect = pNode->GetComponent<eng::RectTransform>(); pCanvas != nullptr && pRect != nullptr) {
      eng::Canvas::UpdateAllCanvases();
      glm::vec3 oCorners[4];
      pRect->GetWorldCorners(oCorners);
      const glm::vec3 stWorld = (oCorners[0] + oCorners[2]) * 0.5f;
      stAt = glm::vec2(stWorld);
      eng::CameraProjection stView;
      if (pCanvas->RootCanvas() != nullptr && pCanvas->RootCanvas()->CameraView(stView)) {
        const glm::vec2 stScreen(static_cast<float>(eng::AppFacts::Instance().screenWidth),
                                 static_cast<float>(eng::AppFacts::Instance().screenHeight));
        stView.WorldToScreen(stWorld, stScreen, stAt);
      }
    }
    eng::Input::Instance().InjectPointerDown(stAt);
    Frames(1);
    eng::Input::Instance().InjectPointerUp(stAt);
    Frames(1);
  }
  void Back() {
    eng::Input::Instance().InjectBackKey();
    Frames(1);
  }
  std::string Text(const std::string& a_oName) {
    eng::Node* pNode = m_oWorld.FindNode(a_oName);
    auto* pText = pNode != nullptr ? pNode->GetComponent<eng::Text>() : nullptr;
    return pText != nullptr ? pText->GetText() : "<none>";
  }

  eng::EventSystem m_oEvents;
};

TEST_F(CSampleSceneTest, AStackOfPopupsClosesTopFirstByTheBackKey) {
  ASSERT_NE(CSceneManager::GetSubSceneManager<CSampleSceneManager>("FrameworkSample"), nullptr);
  EXPECT_TRUE(CSceneManager::IsAppInit());
  Tap("btn_open");
  RealSeconds(0.5f);
  eng::Handle<eng::Node> oFirst(m_oWorld.FindNode("SamplePopup"));
  ASSERT_TRUE(oFirst.IsAlive());
  EXPECT_EQ(TimeScale(), 0.0f);  // the sample popup stops the game
  const double dFrozen = eng::Time::Instance().TimeSinceStart();

  Tap("btn_more");
  RealSeconds(0.5f);
  eng::Handle<eng::Node> oSecond(m_oWorld.FindNode("SamplePopup2"));
  ASSERT_TRUE(oSecond.IsAlive());
  EXPECT_EQ(oSecond->FindInSubtree("txt_title")->GetComponent<eng::Text>()->GetText(), "Popup 2");

  Back();
  RealSeconds(0.5f);
  EXPECT_FALSE(oSecond.IsAlive());
  EXPECT_TRUE(oFirst.IsAlive());
  Back();
  RealSeconds(0.5f);
  EXPECT_FALSE(oFirst.IsAlive());
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_GT(eng::Time::Instance().TimeSinceStart(), dFrozen);
  // Only the scene manager is left on the stack; another back key changes nothing.
  EXPECT_EQ(Stack().size(), 1u);
  Back();
  EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(CSampleSceneTest, TheBackKeyCancelsAnOpenFileDialogInsteadOfReachingThePopups) {
  Tap("btn_open");
  RealSeconds(0.5f);
  // The popup covers the dialog buttons; open the dialog from code, as a popup would.
  CSceneManager::GetSubSceneManager<CSampleSceneManager>("FrameworkSample")->OpenDialog(false);
  Frames(1);
  ASSERT_TRUE(eng::FileBrowser::IsOpen());
  Back();
  EXPECT_FALSE(eng::FileBrowser::IsOpen());
  EXPECT_EQ(Text("txt_result"), "Cancelled");
  RealSeconds(0.5f);
  EXPECT_NE(m_oWorld.FindNode("SamplePopup"), nullptr);  // the popup stayed
}

}  // namespace
