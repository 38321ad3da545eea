#include "framework/shell/dialog/CToastPopupManager.h"

#include <gtest/gtest.h>

#include "framework/shell/dialog/DialogTestSupport.h"

namespace {

class CToastPopupManagerTest : public dialog_test::DialogTest {
 protected:
  // The toasts under the topmost root, in creation order.
  std::vector<CToastPopup*> Toasts() const {
    std::vector<CToastPopup*> oToasts;
    for (const auto& oChild : m_oTopmostRoot->Children()) {
      if (auto* pToast = oChild->GetComponent<CToastPopup>(); pToast != nullptr && !oChild->IsDestroyRequested()) {
        oToasts.push_back(pToast);
      }
    }
    return oToasts;
  }
  // The messages of the toasts on screen.
  std::vector<std::string> Showing() const {
    std::vector<std::string> oMsgs;
    for (CToastPopup* pToast : Toasts()) {
      if (pToast->GetNode()->IsActiveSelf()) oMsgs.push_back(pToast->Msg());
    }
    return oMsgs;
  }
};

TEST_F(CToastPopupManagerTest, ToastsRequestedAtOnceShowOneAfterAnotherInOrder) {
  for (const char* pMsg : {"A", "B", "C"}) CToastPopupManager::Inst().Show(pMsg, 0.5f);
  // Created at once, hidden, and none of them on the navigation stack.
  ASSERT_EQ(Toasts().size(), 3u);
  EXPECT_TRUE(Showing().empty());
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(Find(Toasts()[1]->ContentsRoot(), "MsgText")->GetComponent<eng::Text>()->GetText(), "B");

  // Frame by frame: never two on screen; each appears after the one before it
  // has gone.
  std::vector<std::string> oOrder;
  for (int i = 0; i < 30 * 6 && (oOrder.size() < 3 || !Toasts().empty()); ++i) {
    Frames(1);
    const std::vector<std::string> oShowing = Showing();
    ASSERT_LE(oShowing.size(), 1u);
    if (!oShowing.empty() && (oOrder.empty() || oOrder.back() != oShowing[0])) {
      // The one before has been destroyed by now.
      EXPECT_EQ(Toasts().front()->Msg(), oShowing[0]);
      oOrder.push_back(oShowing[0]);
    }
  }
  EXPECT_EQ(oOrder, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(CToastPopupManager::Inst().IsEnableShow());
  EXPECT_TRUE(Stack().empty());
}

// A toast sits on the stack only while it shows, leaves it without closing the
// popups opened above it, lets the back key through to the popup beneath it and
// leaves the game's time scale alone.
TEST_F(CToastPopupManagerTest, AToastNeverClosesOrBlocksOtherPopups) {
  eng::Handle<CSamplePopup> oBeneath = PopupTest::Open("Beneath", 0.5f);
  RealSeconds(0.5f);
  CToastPopupManager::Inst().Show("Saved", 1.0f);
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{oBeneath.Get()}));
  EXPECT_EQ(TimeScale(), 0.5f);
  Frames(2);
  ASSERT_EQ(Toasts().size(), 1u);
  eng::Handle<CToastPopup> oToast = Toasts()[0];
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{oBeneath.Get(), oToast.Get()}));
  EXPECT_EQ(TimeScale(), 0.5f);

  // A popup opened over the showing toast outlives it.
  eng::Handle<CSamplePopup> oAbove = PopupTest::Open("Above", 0.0f);
  RealSeconds(2.0f);
  EXPECT_FALSE(oToast.IsAlive());
  ASSERT_TRUE(oAbove.IsAlive());
  EXPECT_FALSE(oAbove->IsClose());
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{oBeneath.Get(), oAbove.Get()}));
  EXPECT_EQ(TimeScale(), 0.0f);
  oAbove->Close();
  RealSeconds(0.5f);
  EXPECT_EQ(TimeScale(), 0.5f);

  // With the toast on top, the back key still closes the popup beneath it; the
  // toast keeps showing its time out.
  CToastPopupManager::Inst().Show("Again", 1.0f);
  Frames(2);
  ASSERT_EQ(Toasts().size(), 1u);
  eng::Handle<CToastPopup> oAgain = Toasts()[0];
  ASSERT_EQ(Stack().back(), oAgain.Get());
  // A popup over the toast that goes gives the time back to the popup beneath
  // the toast, not to the toast.
  PopupTest::Open("Brief", 0.0f)->Close();
  RealSeconds(0.1f);
  EXPECT_EQ(TimeScale(), 0.5f);
  ASSERT_EQ(Stack().back(), oAgain.Get());
  BackKey();
  EXPECT_TRUE(oBeneath->IsClose());
  EXPECT_FALSE(oAgain->IsClose());
  EXPECT_TRUE(Stack().empty());
  RealSeconds(2.0f);
  EXPECT_FALSE(oAgain.IsAlive());
  EXPECT_TRUE(CToastPopupManager::Inst().IsEnableShow());

  // Alone on the stack, the toast lets the back key go by.
  CToastPopupManager::Inst().Show("Alone", 1.0f);
  Frames(2);
  BackKey();
  EXPECT_FALSE(Toasts()[0]->IsClose());
}

TEST_F(CToastPopupManagerTest, AToastThatWentWithoutClosingFreesTheQueue) {
  CToastPopupManager::Inst().Show("Gone", 5.0f);
  CToastPopupManager::Inst().Show("Next", 0.5f);
  Frames(2);
  ASSERT_EQ(Showing(), std::vector<std::string>{"Gone"});
  m_oWorld.Destroy(Toasts()[0]->GetNode());
  Frames(2);
  EXPECT_EQ(Showing(), std::vector<std::string>{"Next"});
}

TEST_F(CToastPopupManagerTest, AToastDoesNotDimOrBlockTheScreen) {
  CToastPopupManager::Inst().Show("Saved", 1.0f);
  Frames(2);
  CToastPopup* pToast = Toasts()[0];
  RealSeconds(0.5f);
  ASSERT_NE(pToast->PopupBGImg(), nullptr);
  EXPECT_EQ(pToast->PopupBGImg()->GetColor().a, 0.0f);
  EXPECT_FALSE(pToast->PopupBGImg()->IsRaycastTarget());
  EXPECT_TRUE(pToast->IsIgnoreNavStackEvent);
}

}  // namespace
