/*
 * Drives the CIndicatorManager singleton through shows and closes and checks three outcomes
 * together: the count, the dimmed layer that blocks the screen, and the messages sent to the
 * device. The fixture gives the manager a recording sender and finds the layer through its touch
 * responder key. Because the singleton outlives a test case, the table test first forces it back
 * to the closed state. The layer's removal is read after a frame has run.
 */
#include "framework/shell/dialog/CIndicatorManager.h"

#include <gtest/gtest.h>

#include "framework/shell/dialog/DialogTestSupport.h"

namespace {

using Msgs = std::vector<std::pair<std::string, std::string>>;

class CIndicatorManagerTest : public dialog_test::DialogTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first, as it prepares the world and the dialog hooks; the singleton
    // then gets this test's sender in place of one from an earlier test.
    DialogTest::SetUp();
    CIndicatorManager::Inst().SetDeviceMsgSender(m_pSender);
  }
  static eng::Node* Blind() { return CSceneManager::GetTouchResponder(CIndicatorManager::TOUCH_RESPONDER_KEY); }

  std::shared_ptr<dialog_test::CRecordingSender> m_pSender = std::make_shared<dialog_test::CRecordingSender>();
};

// One step of a case: a show (native and blind) or a close, with or without the
// reset flag.
struct STStep {
  bool m_bIsShow;
  // On a show the flag restarts the count at 1; on a close it drops the count straight to 0.
  bool m_bIsReset;
};
constexpr STStep SHOW{true, false}, SHOW_RESET{true, true}, CLOSE{false, false}, CLOSE_RESET{false, true};

TEST_F(CIndicatorManagerTest, TheCountDecidesWhenTheIndicatorHides) {
  const struct {
    const char* m_pName;
    std::vector<STStep> m_oSteps;
    int m_nCount;
    bool m_bIsShown;
    // A native show sends True even when the indicator is already up, while a close sends False
    // when it leaves the count at 0. SHOW, SHOW, CLOSE counts 1, 2, 1 and so sends two messages.
    Msgs m_oMsgs;
  } oCases[] = {
      {"two shows and one close keep it up", {SHOW, SHOW, CLOSE}, 1, true,
       {{"Indicator", "True"}, {"Indicator", "True"}}},
      {"as many closes as shows hide it", {SHOW, SHOW, CLOSE, CLOSE}, 0, false,
       {{"Indicator", "True"}, {"Indicator", "True"}, {"Indicator", "False"}}},
      {"a close with the reset flag hides it at once", {SHOW, SHOW, SHOW, CLOSE_RESET}, 0, false,
       {{"Indicator", "True"}, {"Indicator", "True"}, {"Indicator", "True"}, {"Indicator", "False"}}},
      {"a close at 0 stays at 0 and hides again", {CLOSE}, 0, false, {{"Indicator", "False"}}},
      {"a show with the reset flag counts from 1", {SHOW, SHOW, SHOW_RESET, CLOSE}, 0, false,
       {{"Indicator", "True"}, {"Indicator", "True"}, {"Indicator", "True"}, {"Indicator", "False"}}},
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    CIndicatorManager& oIndicator = CIndicatorManager::Inst();
    // The reset brings the count to 0 whatever the last case left. It can send a False of its own,
    // so the record is cleared before the steps run.
    oIndicator.Close(true);
    Frames(1);
    m_pSender->m_oSent.clear();
    for (const STStep& stStep : stCase.m_oSteps) {
      if (stStep.m_bIsShow) {
        oIndicator.Show(true, true, stStep.m_bIsReset);
      } else {
        oIndicator.Close(stStep.m_bIsReset);
      }
    }
    Frames(1);
    EXPECT_EQ(oIndicator.RefCount(), stCase.m_nCount);
    EXPECT_EQ(oIndicator.IsShowBlindUI(), stCase.m_bIsShown);
    EXPECT_EQ(Blind() != nullptr, stCase.m_bIsShown);
    EXPECT_EQ(m_pSender->m_oSent, stCase.m_oMsgs);
  }
}

TEST_F(CIndicatorManagerTest, TheDimmedLayerCoversTheTopmostRootAndSwallowsTheBackKey) {
  eng::Handle<CSamplePopup> oPopup = Open("Beneath", 1.0f);
  RealSeconds(0.5f);
  CIndicatorManager::Inst().Show(false, true);
  eng::Node* pBlind = Blind();
  ASSERT_NE(pBlind, nullptr);
  EXPECT_EQ(pBlind->GetParent(), m_oTopmostRoot.Get());
  auto* pImg = pBlind->GetComponent<eng::Image>();
  ASSERT_NE(pImg, nullptr);
  EXPECT_EQ(pImg->GetColor().ToVec4(), KCDefine::U_DEF_COLOR_INDICATOR_BG);
  EXPECT_TRUE(pImg->IsRaycastTarget());
  EXPECT_TRUE(m_pSender->m_oSent.empty());  // no native indicator asked for

  // The layer is the top of the stack: the back key closes nothing beneath it.
  ASSERT_EQ(Stack().size(), 2u);
  EXPECT_EQ(Stack().front(), oPopup.Get());
  BackKey();
  RealSeconds(0.5f);
  EXPECT_TRUE(oPopup.IsAlive());
  EXPECT_FALSE(oPopup->IsClose());

  // A second show keeps the one layer; the last close takes it off the stack,
  // and the back key reaches the popup again.
  CIndicatorManager::Inst().Show(false, true);
  // The count goes 2, 1, 0 here: the first close must leave the same node in place, and the second
  // takes the layer away, which is checked a frame later.
  CIndicatorManager::Inst().Close();
  EXPECT_EQ(Blind(), pBlind);
  CIndicatorManager::Inst().Close();
  Frames(1);
  EXPECT_EQ(Blind(), nullptr);
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{oPopup.Get()}));
  BackKey();
  EXPECT_TRUE(oPopup->IsClose());
}

TEST_F(CIndicatorManagerTest, EverySceneManagerStartClosesOnce) {
  CIndicatorManager::Inst().Show(true, false);
  CIndicatorManager::Inst().Show(true, false);
  // A call through the hook takes one off the count instead of resetting it, so an indicator shown
  // twice outlasts the first call.
  ASSERT_TRUE(CSceneManager::Hooks().CloseIndicator);
  CSceneManager::Hooks().CloseIndicator();
  EXPECT_EQ(CIndicatorManager::Inst().RefCount(), 1);
  CSceneManager::Hooks().CloseIndicator();
  EXPECT_EQ(CIndicatorManager::Inst().RefCount(), 0);
  EXPECT_EQ(m_pSender->m_oSent.back(), (std::pair<std::string, std::string>{"Indicator", "False"}));
}

}  // namespace
