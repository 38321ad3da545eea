/*
 * Runs popups through opening, showing and closing, and checks the navigation stack, the callback
 * counts, the time scale and whether each popup is still alive. Popups are held through
 * eng::Handle, because a popup is destroyed once its close has finished, and IsAlive can still be
 * asked then. Close and the back key take effect on the stack and the time scale within the call,
 * while destruction and the close callback come frames later. Hence most tests assert once right
 * after the call and again after RealSeconds.
 */
#include "framework/shell/popup/CPopup.h"

#include <gtest/gtest.h>

#include "framework/shell/popup/PopupTestSupport.h"
#include "platform/ui/Image.h"

namespace {

using popup_test::STCalls;

class CPopupTest : public popup_test::PopupTest {};

TEST_F(CPopupTest, TheBackKeyClosesOnlyTheUpperOfTwoPopups) {
  STCalls stLower, stUpper;
  eng::Handle<CSamplePopup> oLower = Open("Lower", 0.5f, &stLower);
  // 0.5 s is 15 frames, enough for the show animation to end and call back; 0.2 s, or 6 frames, is
  // still in the middle of it.
  RealSeconds(0.5f);
  eng::Handle<CSamplePopup> oUpper = Open("Upper", 0.0f, &stUpper);
  RealSeconds(0.5f);
  ASSERT_EQ(Stack(), (std::vector<CComponent*>{oLower.Get(), oUpper.Get()}));
  EXPECT_EQ(stLower.m_nShows, 1);
  EXPECT_EQ(stUpper.m_nShows, 1);
  // The upper popup's 0 has replaced the 0.5 set by the lower one.
  EXPECT_EQ(TimeScale(), 0.0f);

  CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
  // IsClose turns true within the event, before the closing animation has run, so the popup can
  // still be reached through its handle here.
  EXPECT_TRUE(oUpper->IsClose());
  EXPECT_FALSE(oLower->IsClose());
  // The lower one is on top again and takes its own time scale back.
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{oLower.Get()}));
  EXPECT_EQ(TimeScale(), 0.5f);

  RealSeconds(0.5f);
  EXPECT_FALSE(oUpper.IsAlive());
  EXPECT_TRUE(oLower.IsAlive());
  EXPECT_EQ(stUpper.m_nCloses, 1);
  EXPECT_EQ(stLower.m_nCloses, 0);

  // The next back key closes the lower one; an empty stack then ignores it.
  CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
  RealSeconds(0.5f);
  EXPECT_FALSE(oLower.IsAlive());
  EXPECT_EQ(stLower.m_nCloses, 1);
  EXPECT_TRUE(Stack().empty());
  CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
}

TEST_F(CPopupTest, ClosingTheLowerPopupClosesTheOneAboveItToo) {
  STCalls stLower, stUpper;
  eng::Handle<CSamplePopup> oLower = Open("Lower", 1.0f, &stLower);
  eng::Handle<CSamplePopup> oUpper = Open("Upper", 1.0f, &stUpper);
  RealSeconds(0.5f);
  // One call takes both off the stack: removing the lower one removes what lies above it, and the
  // upper popup closes in answer. No frame runs before the checks.
  oLower->Close();
  EXPECT_TRUE(oLower->IsClose());
  EXPECT_TRUE(oUpper->IsClose());
  EXPECT_TRUE(Stack().empty());
  RealSeconds(0.5f);
  EXPECT_FALSE(oLower.IsAlive());
  EXPECT_FALSE(oUpper.IsAlive());
  EXPECT_EQ(stLower.m_nCloses, 1);
  EXPECT_EQ(stUpper.m_nCloses, 1);
}

TEST_F(CPopupTest, ShowTimeScaleZeroFreezesGameTimeWhileTheAnimationsRun) {
  Frames(3);
  // Compared for exact equality later: at time scale 0 a frame adds nothing to game time.
  const double dBefore = eng::Time::Instance().TimeSinceStart();
  STCalls stCalls;
  eng::Handle<CSamplePopup> oPopup = Open("Frozen", 0.0f, &stCalls);
  RealSeconds(0.2f);
  // Mid-animation: game time stands, the content is on its way.
  EXPECT_EQ(eng::Time::Instance().TimeSinceStart(), dBefore);
  const float fMidScale = oPopup->ContentsRoot()->GetLocalScale().x;
  EXPECT_GT(fMidScale, CPopup::MIN_SCALE);
  EXPECT_EQ(stCalls.m_nShows, 0);
  RealSeconds(0.3f);
  EXPECT_EQ(stCalls.m_nShows, 1);
  EXPECT_FLOAT_EQ(oPopup->ContentsRoot()->GetLocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(oPopup->PopupBGImg()->GetColor().a, 0.75f);
  EXPECT_EQ(eng::Time::Instance().TimeSinceStart(), dBefore);

  oPopup->Close();
  // The scale is back as soon as Close is called, so game time already moves during the closing
  // animation.
  EXPECT_EQ(TimeScale(), 1.0f);  // CloseTimeScale
  RealSeconds(0.5f);
  EXPECT_FALSE(oPopup.IsAlive());
  EXPECT_EQ(stCalls.m_nCloses, 1);
  EXPECT_GT(eng::Time::Instance().TimeSinceStart(), dBefore);
}

// A close while the show still waits (for its delay or for the end of the frame)
// wins: the popup goes, calls back once, and the time scale is the close's.
TEST_F(CPopupTest, ACloseWinsOverAShowThatIsStillWaiting) {
  // Frames run before the close: 0.1 s gives 3 of the 15 that the 0.5 s delay takes, and 0 s gives
  // none, so Close comes in the same frame as Show.
  const struct {
    const char* m_pName;
    float m_fDelay;
    float m_fCloseAfter;
  } oCases[] = {
      {"delay", 0.5f, 0.1f},
      {"delay, closed at once", 0.5f, 0.0f},
      {"end of frame", CPopup::DEF_SHOW_ANI_DELAY, 0.0f},
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    STCalls stCalls;
    eng::Handle<CSamplePopup> oPopup = Open("Waiting", 0.0f, &stCalls, stCase.m_fDelay);
    RealSeconds(stCase.m_fCloseAfter);
    ASSERT_TRUE(oPopup.IsAlive());
    oPopup->Close();
    // 45 frames, well past the longest delay, so a show that was merely postponed would be counted
    // below and would set the time scale to 0.
    RealSeconds(1.5f);
    EXPECT_FALSE(oPopup.IsAlive());
    EXPECT_EQ(stCalls.m_nShows, 0);
    EXPECT_EQ(stCalls.m_nCloses, 1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Stack().empty());
  }
}

TEST_F(CPopupTest, ShowAndCloseHappenOnceAndADestroyedPopupIsNotShown) {
  STCalls stCalls;
  eng::Handle<CSamplePopup> oPopup = Open("Twice", 1.0f, &stCalls);
  // Repeated once while the first show is pending and once after it has finished. All three calls
  // count into the same stCalls, so a second show would make it 2.
  oPopup->Show(stCalls.Show(), stCalls.Close());
  RealSeconds(0.5f);
  oPopup->Show(stCalls.Show(), stCalls.Close());
  RealSeconds(0.5f);
  EXPECT_EQ(stCalls.m_nShows, 1);
  oPopup->Close();
  // The popup is still animating out, so the handle is valid for this second call.
  oPopup->Close();
  RealSeconds(0.5f);
  EXPECT_EQ(stCalls.m_nCloses, 1);
  EXPECT_FALSE(oPopup.IsAlive());

  // Destroyed before its show step: nothing shows, nothing calls back.
  STCalls stGone;
  auto* pGone = CPopup::Create<CSamplePopup>("Gone", CSamplePopup::OBJ_PATH, m_oPopupRoot.Get());
  // Taken before the node is destroyed, since pGone must not be used afterwards.
  eng::Handle<CSamplePopup> oGone(pGone);
  pGone->Show(stGone.Show(), stGone.Close());
  m_oWorld.Destroy(pGone->GetNode());
  RealSeconds(0.5f);
  EXPECT_FALSE(oGone.IsAlive());
  EXPECT_EQ(stGone.m_nShows, 0);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(CPopupTest, IgnoredAnimationsCompleteAtTheEndOfTheFrame) {
  STCalls stCalls;
  // Created by hand because Open calls Show itself, and the flag is to be set before that.
  auto* pPopup = CPopup::Create<CSamplePopup>("Instant", CSamplePopup::OBJ_PATH, m_oPopupRoot.Get());
  eng::Handle<CSamplePopup> oPopup(pPopup);
  pPopup->IsIgnoreAni = true;
  pPopup->Show(stCalls.Show(), stCalls.Close());
  Frames(1);  // the show step runs at the end of this frame, its completion at the end of the next
  Frames(1);
  EXPECT_EQ(stCalls.m_nShows, 1);
  // Shown in full, not left at the scale it starts from.
  EXPECT_EQ(oPopup->ContentsRoot()->GetLocalScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(oPopup->PopupBGImg()->GetColor().a, 0.75f);
  oPopup->Close();
  Frames(2);
  EXPECT_EQ(stCalls.m_nCloses, 1);
  EXPECT_FALSE(oPopup.IsAlive());
}

TEST_F(CPopupTest, APopupThatIgnoresNavigationEventsClosesOnlyByClose) {
  eng::Handle<CSamplePopup> oLower = Open("Lower", 1.0f);
  oLower->IsIgnoreNavStackEvent = true;
  eng::Handle<CSamplePopup> oUpper = Open("Upper", 1.0f);
  RealSeconds(0.5f);
  // Both keys are sent without a frame between. The first takes the upper popup off the stack at
  // once, so the second already reaches the lower one.
  CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);  // closes the upper one
  CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);  // ignored
  RealSeconds(0.5f);
  EXPECT_FALSE(oUpper.IsAlive());
  ASSERT_TRUE(oLower.IsAlive());
  EXPECT_FALSE(oLower->IsClose());
  // REMOVE is ignored too.
  CNavStackManager::Inst().RemoveComponent(oLower.Get());
  EXPECT_FALSE(oLower->IsClose());
  // An explicit Close does not depend on navigation events, so the flag does not hold it back.
  oLower->Close();
  RealSeconds(0.5f);
  EXPECT_FALSE(oLower.IsAlive());
}

// The starts are one canvas size away: 1280 up for the drop, 720 to the right for a slide to the
// left, 720 to the left for a slide to the right. NONE shares the last start but has no closing
// animation to wait for.
TEST_F(CPopupTest, EachAnimationTypeStartsOffItsSideAndEndsInPlace) {
  const struct {
    EAniType m_eType;
    glm::vec3 m_stStart;
  } oCases[] = {
      {EAniType::DROPDOWN, {0, 1280, 0}},
      {EAniType::SLIDE_LEFT, {720, 0, 0}},
      {EAniType::SLIDE_RIGHT, {-720, 0, 0}},
      {EAniType::NONE, {-720, 0, 0}},
  };
  // Templates of each type, kept asleep below an inactive holder.
  eng::Node* pHolder = m_oWorld.CreateNode("Holder");
  pHolder->SetActive(false);
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(static_cast<int>(stCase.m_eType));
    nlohmann::json oData = *eng::LoadTemplate(CSamplePopup::OBJ_PATH);
    // Relies on the second component entry of the template being the one that reads AniType;
    // reordering the template's components would break this.
    oData["components"][1]["AniType"] = static_cast<int>(stCase.m_eType);
    eng::Node* pTemplate = eng::BuildNodeTree(m_oWorld, oData, pHolder, "typed popup");
    STCalls stCalls;
    eng::Handle<CSamplePopup> oPopup = CPopup::Create<CSamplePopup>("Typed", pTemplate, m_oPopupRoot.Get());
    ASSERT_TRUE(oPopup.IsAlive());
    EXPECT_EQ(oPopup->AniType(), stCase.m_eType);
    eng::Handle<eng::Node> oContents(oPopup->ContentsRoot());
    // The start position is in place after Create, before Show is called. The scale is already
    // full, as these types move the content instead of growing it.
    EXPECT_EQ(oContents->GetLocalPosition(), stCase.m_stStart);
    EXPECT_EQ(oContents->GetLocalScale(), glm::vec3(1.0f));
    oPopup->Show(stCalls.Show(), stCalls.Close());
    RealSeconds(0.6f);
    EXPECT_EQ(stCalls.m_nShows, 1);
    EXPECT_EQ(oContents->GetLocalPosition(), glm::vec3(0.0f));
    oPopup->Close();
    // 6 frames into the close the moving types must still be alive; NONE may already be gone, so
    // it is not checked here.
    if (stCase.m_eType != EAniType::NONE) {
      RealSeconds(0.2f);
      EXPECT_TRUE(oPopup.IsAlive());  // still on its way out
    }
    RealSeconds(0.4f);
    EXPECT_FALSE(oPopup.IsAlive());
    EXPECT_EQ(stCalls.m_nCloses, 1);
  }
}

}  // namespace
