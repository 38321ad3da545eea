/*
 * Runs the banner position corrector and the reward-ad button component in a test world, mostly
 * against the ads service that InitAds brings up. The tests build nodes, change the ad state
 * through Ads(), and then step frames, because the components react while frames run and not
 * inside the service call. What is checked is therefore both the final state and how many frames
 * or seconds the reaction may take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/ads/AdsTestSupport.h"
#include "framework/services/ads/CBannerAdsPosCorrector.h"
#include "framework/services/ads/CRewardAdsTouchInteractable.h"
#include "platform/ui/Button.h"

namespace {

using ads_test::AdsTest;

class CAdsUIComponentsTest : public AdsTest {
 protected:
  // A button below a reward-ad component, under a canvas.
  CRewardAdsTouchInteractable* NewRewardButton() {
    // The button is kept in m_pButton so that a test can compare the state of the control itself
    // with what the component reports.
    eng::Node* pCanvas = m_oWorld.CreateNode("Canvas");
    pCanvas->AddComponent<eng::Canvas>();
    eng::Node* pNode = pCanvas->CreateChild("btn_ads");
    eng::RectTransform::Of(pNode);
    m_pButton = pNode->AddComponent<eng::Button>();
    auto* pInteractable = pNode->AddComponent<CRewardAdsTouchInteractable>();
    pInteractable->m_eAdsType = EAdsType::ADMOB;
    return pInteractable;
  }
  eng::Button* m_pButton = nullptr;
};

TEST_F(CAdsUIComponentsTest, ACorrectedNodeRisesWithTheBannerWithinAFrameAndComesBack) {
  ASSERT_TRUE(InitAds());
  eng::Node* pNode = m_oWorld.CreateNode("obj_bottom");
  pNode->SetLocalPosition({10.0f, -500.0f, 0.0f});
  pNode->AddComponent<CBannerAdsPosCorrector>();
  Frames(2);
  EXPECT_EQ(pNode->GetLocalPosition(), glm::vec3(10.0f, -500.0f, 0.0f));

  Ads().LoadBannerAds(EAdsType::ADMOB);
  // The height stays at zero until the banner has loaded, so the test waits for it first and then
  // allows the corrector a single frame.
  ASSERT_TRUE(RunUntil([] { return Ads().BannerAdsHeight() > 0.0f; }));
  Frames(1);
  EXPECT_EQ(pNode->GetLocalPosition(), glm::vec3(10.0f, -400.0f, 0.0f));

  Ads().CloseBannerAds(EAdsType::ADMOB, false);
  Frames(1);
  // The rise was 100 units, from -500 to -400, with x and z untouched. Coming back to exactly -500
  // shows that the shift is undone and does not add up.
  EXPECT_EQ(pNode->GetLocalPosition(), glm::vec3(10.0f, -500.0f, 0.0f));
}

TEST_F(CAdsUIComponentsTest, AnOuterCorrectorRemovesTheOnesBelowIt) {
  eng::Node* pOuter = m_oWorld.CreateNode("Outer");
  eng::Node* pInner = pOuter->CreateChild("Inner");
  pInner->AddComponent<CBannerAdsPosCorrector>();
  // This frame lets the inner corrector run on its own first, so the outer one has to remove a
  // component that is already at work.
  Frames(1);
  pOuter->AddComponent<CBannerAdsPosCorrector>();
  pOuter->AddComponent<CBannerAdsPosCorrector>();  // on the node itself: stays
  Frames(1);
  EXPECT_EQ(pInner->GetComponent<CBannerAdsPosCorrector>(), nullptr);
  std::vector<CBannerAdsPosCorrector*> oOuter;
  pOuter->GetComponents(oOuter);
  EXPECT_EQ(oOuter.size(), 2u);
}

TEST_F(CAdsUIComponentsTest, ARewardButtonIsEnabledWithinHalfASecondOfALoadAndGreysOutAfterTheShow) {
  eng::AppFacts::Instance().rewardAdSeconds = 5.0;
  CRewardAdsTouchInteractable* pButton = NewRewardButton();
  ASSERT_TRUE(InitAds());
  Frames(1);
  EXPECT_FALSE(m_pButton->IsInteractable());

  Ads().LoadRewardAds(EAdsType::ADMOB);
  ASSERT_TRUE(RunUntil([] { return Ads().IsLoadRewardAds(EAdsType::ADMOB); }));
  // The limit of 60 frames ends the loop if the button never becomes usable, so the test fails at
  // the checks below and does not hang.
  int nFrames = 0;
  while (!m_pButton->IsInteractable() && nFrames < 60) {
    Frames(1);
    ++nFrames;
  }
  EXPECT_TRUE(pButton->IsInteractable());
  EXPECT_LE(nFrames, 16);  // 0.5 s at 30 frames per second, and the frame it is seen in

  Ads().ShowRewardAds(EAdsType::ADMOB, nullptr, nullptr);
  // Slightly more than the half-second interval, so that one refresh of the component falls inside
  // the run whatever its phase.
  RunFor(0.55f);
  EXPECT_FALSE(m_pButton->IsInteractable());
}

TEST_F(CAdsUIComponentsTest, OffMobileARewardButtonStaysDisabled) {
  eng::AppFacts::Instance().isMobile = false;
  NewRewardButton();
  ASSERT_TRUE(InitAds());
  Ads().LoadRewardAds(EAdsType::ADMOB);
  // Three half-second intervals, long enough for a wrongly enabled button to show up.
  RunFor(1.5f);
  EXPECT_FALSE(m_pButton->IsInteractable());
}

}  // namespace
