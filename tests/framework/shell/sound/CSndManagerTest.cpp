/*
 * Tests the sound manager: pooled effect players per sound path, one background player, volume and
 * mute settings, and vibration. An effect takes an idle player of its path, or a new one while the
 * path has fewer than ten, and is dropped otherwise. Whether it plays in 2D or 3D depends on its
 * position against the main camera. Vibration goes either straight to the device or as a message
 * through a sender, and the tests observe both ways with a listener and a fake.
 */
#include "framework/shell/sound/CSndManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/resource/CResManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/DeviceVibration.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

// Records each command and message in order and drops the reply callback, so code under test gets
// no answer.
class FakeSender : public CDeviceMsgSender {
 public:
  void Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback) override {
    m_oSent.emplace_back(a_oCmd, a_oMsg);
  }
  std::vector<std::pair<std::string, std::string>> m_oSent;
};

class CSndManagerTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    eng::RegisterAudioComponents();
    m_pWorld = std::make_unique<eng::World>();
    eng::ResetServices();
  }
  void TearDown() override {
    // The listener set by a test captures that test's local variables, so it is cleared before the
    // next test can trigger it.
    eng::SetVibrationListener(nullptr);
    eng::ResetServices();
    m_pWorld.reset();
    FrameworkTest::TearDown();
  }
  eng::Camera* AddMainCamera(const glm::vec3& a_stPos) {
    eng::Node* pNode = m_pWorld->CreateNode("Main Camera");
    // The tag marks this node's camera as the main one.
    pNode->SetTag("MainCamera");
    pNode->SetPosition(a_stPos);
    return pNode->AddComponent<eng::Camera>();
  }
  void StepSeconds(float a_fSeconds) {
    // Advances in steps of 0.05 s, so 0.1 s takes two steps.
    for (float t = 0; t < a_fSeconds; t += 0.05f) m_pWorld->Step(0.05f);
  }
  std::unique_ptr<eng::World> m_pWorld;
  const std::string m_oTap = KCDefine::U_SND_P_G_TOUCH_END;
};

TEST_F(CSndManagerTest, TenPlayersPerPathThenTheEleventhConcurrentPlayIsDroppedUntilOneIsIdle) {
  auto& oManager = CSndManager::Inst();
  for (int i = 0; i < CSndManager::MAX_NUM_FX_SNDS_PER_PATH; ++i) {
    // Looping keeps each player busy, so ten calls need ten players and none is reused early.
    CSnd* pSnd = oManager.PlayFXSnd(m_oTap, 1.0f, true);
    ASSERT_NE(pSnd, nullptr);
    EXPECT_TRUE(pSnd->IsPlaying());
  }
  EXPECT_EQ(oManager.PlayFXSnd(m_oTap, 1.0f, false), nullptr);
  // The refused play adds no player to the list.
  EXPECT_EQ(oManager.FXSnds(m_oTap).size(), 10u);
  // Another path has players of its own.
  EXPECT_NE(oManager.PlayFXSnd(KCDefine::U_SND_P_G_TOUCH_BEGIN), nullptr);

  // A paused player stays reserved; a stopped one is reused.
  std::vector<CSnd*> oSnds = oManager.FXSnds(m_oTap);
  oSnds[3]->PauseSnd();
  // With nine playing and one paused there is no idle player, so a paused sound can be resumed
  // without having lost its player.
  EXPECT_EQ(oManager.PlayFXSnd(m_oTap), nullptr);
  oSnds[7]->StopSnd();
  EXPECT_EQ(oManager.PlayFXSnd(m_oTap), oSnds[7]);
  EXPECT_EQ(oManager.FXSnds(m_oTap).size(), 10u);
  EXPECT_EQ(oSnds[0]->GetNode()->GetName(), CSndManager::FX_SND_NAME);
  EXPECT_EQ(oSnds[0]->GetNode()->GetParent(), oManager.GetNode());
}

TEST_F(CSndManagerTest, EffectWithoutAMainCameraPlaysIn2D) {
  auto& oManager = CSndManager::Inst();
  // The test means something only without a main camera, so this is checked first.
  ASSERT_EQ(eng::Camera::Main(), nullptr);
  CSnd* pSnd = oManager.PlayFXSnd(m_oTap);
  ASSERT_NE(pSnd, nullptr);
  EXPECT_TRUE(pSnd->IsPlaying());
  EXPECT_EQ(pSnd->AudioSrc()->spatialBlend, 0.0f);
}

TEST_F(CSndManagerTest, EffectIs2DAtTheMainCameraAnd3DElsewhereEvenOnAReusedPlayer) {
  AddMainCamera({0, 1, -5});
  auto& oManager = CSndManager::Inst();
  // Ten plays at the camera's own position use up the path's players, all in 2D. The next play
  // after the stop therefore has to reuse one.
  for (int i = 0; i < 10; ++i) oManager.PlayFXSnd(m_oTap, glm::vec3(0, 1, -5));
  EXPECT_EQ(oManager.FXSnds(m_oTap)[0]->AudioSrc()->spatialBlend, 0.0f);
  oManager.StopFXSnds();
  CSnd* pSnd = oManager.PlayFXSnd(m_oTap, glm::vec3(4, 0, 0));
  ASSERT_NE(pSnd, nullptr);
  EXPECT_EQ(pSnd, oManager.FXSnds(m_oTap)[0]);
  // The reused player was 2D before, so the blend must be set on every play and not only when the
  // player is made.
  EXPECT_EQ(pSnd->AudioSrc()->spatialBlend, 1.0f);
  EXPECT_EQ(pSnd->GetNode()->GetPosition(), glm::vec3(4, 0, 0));
}

TEST_F(CSndManagerTest, VolumeZeroTakesTheEffectVolumeAndMutingReachesPlayingEffects) {
  auto& oManager = CSndManager::Inst();
  oManager.SetFXSndsVolume(0.3f);
  // A volume of 0 does not mean silence here: it stands for the shared effect volume, which is
  // 0.3.
  CSnd* pLoop = oManager.PlayFXSnd(m_oTap, 0.0f, true);
  EXPECT_FLOAT_EQ(pLoop->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(oManager.PlayFXSnd(m_oTap, 0.8f)->Volume(), 0.8f);
  oManager.SetIsMuteFXSnds(true);
  // Muting reaches a sound that is already playing without stopping it, and later plays start
  // muted.
  EXPECT_TRUE(pLoop->IsMute());
  EXPECT_TRUE(pLoop->IsPlaying());
  EXPECT_TRUE(oManager.PlayFXSnd(m_oTap)->IsMute());
}

TEST_F(CSndManagerTest, BackgroundKeepsPlayingTheSamePathAndSwitchesToAnother) {
  auto& oManager = CSndManager::Inst();
  CSnd* pBG = oManager.PlayBGSnd(m_oTap, true);
  ASSERT_NE(pBG, nullptr);
  EXPECT_EQ(pBG->GetNode()->GetName(), CSndManager::BG_SND_NAME);
  // The playback position has to move off 0 first, or a restart could not be noticed.
  StepSeconds(0.1f);
  float fTime = pBG->AudioSrc()->Time();
  EXPECT_GT(fTime, 0.0f);
  oManager.PlayBGSnd(m_oTap, true);
  // Asking for the path that is already playing leaves the position alone, so the music does not
  // jump back.
  EXPECT_FLOAT_EQ(pBG->AudioSrc()->Time(), fTime);
  oManager.PlayBGSnd(KCDefine::U_SND_P_G_TOUCH_BEGIN, true);
  // The same player switches to the other clip and starts it from the beginning.
  EXPECT_EQ(pBG->AudioSrc()->Time(), 0.0f);
  EXPECT_EQ(oManager.BGSndPath(), KCDefine::U_SND_P_G_TOUCH_BEGIN);
  EXPECT_TRUE(oManager.IsPlayingBGSnd());
}

TEST_F(CSndManagerTest, RichVibrationIsClampedAndSentUnlessDisabled) {
  auto& oManager = CSndManager::Inst();
  std::vector<eng::VibrationRequest> oBuzzes;
  eng::SetVibrationListener([&](const eng::VibrationRequest& a_stRequest) { oBuzzes.push_back(a_stRequest); });
  // Without a bridge the device buzzes directly.
  oManager.Vibrate(0.5f, EVibrateType::IMPACT, EVibrateStyle::HEAVY, 0.7f);
  ASSERT_EQ(oBuzzes.size(), 1u);
  EXPECT_FLOAT_EQ(oBuzzes[0].seconds, 0.5f);
  EXPECT_FLOAT_EQ(oBuzzes[0].strength, 0.7f);

  auto oSender = std::make_shared<FakeSender>();
  oManager.SetDeviceMsgSender(oSender);
  // Both numbers are out of range on purpose: 2.0 is cut to 1 and -1.0 is raised to 0.
  oManager.Vibrate(2.0f, EVibrateType::NOTIFICATION, EVibrateStyle::MEDIUM, -1.0f);
  ASSERT_EQ(oSender->m_oSent.size(), 1u);
  EXPECT_EQ(oSender->m_oSent[0].first, "Vibrate");
  auto oMsg = nlohmann::json::parse(oSender->m_oSent[0].second);
  // Every field travels as a string, numbers and enum values included.
  EXPECT_EQ(oMsg, nlohmann::json({{"Type", "1"}, {"Style", "1"}, {"Duration", "1"}, {"Intensity", "0"}}));

  // The plain buzz is the device's own, bridge or not.
  oManager.Vibrate();
  // The count goes from 1 to 2 through the plain call alone, since the rich one before it went to
  // the sender.
  EXPECT_EQ(oBuzzes.size(), 2u);

  oManager.IsDisableVibrate = true;
  oManager.Vibrate(0.2f, EVibrateType::SELECTION, EVibrateStyle::LIGHT, 1.0f);
  oManager.Vibrate();
  // Both counts stay where they were, so the flag stops the rich and the plain vibration.
  EXPECT_EQ(oSender->m_oSent.size(), 1u);
  EXPECT_EQ(oBuzzes.size(), 2u);
}

}  // namespace
