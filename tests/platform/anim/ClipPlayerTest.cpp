/*
 * Checks how a ClipPlayer moves its node from key-frame clip files while the world is stepped. The
 * set-up writes a looping and a one-shot clip with the same motion and leaves the node inactive,
 * so that a test can still change clips or speeds before waking it. The tests then play states by
 * name, step in quarter seconds and read back x, the playing flag and the normalized time.
 */
#include "platform/anim/ClipPlayer.h"

#include "AnimFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace eng {
namespace {

class ClipPlayerTest : public AnimFixture {
 protected:
  void SetUp() override {
    // Must come first: it creates the assets folder that Write fills and clears clips cached by an
    // earlier test.
    AnimFixture::SetUp();
    // Both move the node's x from 0 to 2 over 2 s.
    const char* tracks = R"("tracks": [ { "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [2, 0, 0] } ] } ])";
    Write("Anims/Targets/Sway", std::string(R"({ "loop": true, )") + tracks + "}");
    Write("Anims/Targets/Rise", std::string("{ ") + tracks + "}");
    node = world.CreateNode("Target");
    // An inactive node lets the clip list be filled in before the player wakes and starts its
    // first clip.
    node->SetActive(false);
    player = node->AddComponent<ClipPlayer>();
    player->clips = {"Anims/Targets/Sway", "Anims/Targets/Rise"};
  }
  float X() const { return node->GetLocalPosition().x; }
  Node* node = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, OnceHoldsItsLastFrameAndStopsLoopKeepsGoing) {
  const struct {
    const char* state;
    float seconds;
    float x;
    bool playing;
    float normalized;
  } cases[] = {{"Sway", 1.0f, 1.0f, true, 0.5f},  {"Sway", 3.0f, 1.0f, true, 1.5f}, {"Sway", 4.5f, 0.5f, true, 2.25f},
               {"Rise", 1.0f, 1.0f, true, 0.5f},  {"Rise", 2.0f, 2.0f, false, 1.0f}, {"Rise", 3.0f, 2.0f, false, 1.0f}};
  node->SetActive(true);  // plays the first clip on waking
  EXPECT_EQ(player->GetCurrentName(), "Sway");
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.seconds));
    // Play restarts a state that is already playing. The second Sway case therefore counts its 3 s
    // from zero: x is 3 - 2 = 1, and the normalized time 3 / 2 = 1.5 keeps the completed loop.
    ASSERT_TRUE(player->Play(c.state));
    for (int i = 0; i < static_cast<int>(c.seconds / 0.25f); ++i) world.Step(0.25f);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    EXPECT_EQ(player->IsPlaying(c.state), c.playing);
    EXPECT_NEAR(player->GetNormalizedTime(), c.normalized, 1e-4f);
  }
}

TEST_F(ClipPlayerTest, SpeedZeroFreezesEveryStateAndOneResumesWhereItStood) {
  player->SetSpeed(0.0f);  // before the node is first shown
  node->SetActive(true);
  for (int i = 0; i < 4; ++i) world.Step(0.25f);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  player->SetSpeed(1.0f);
  for (int i = 0; i < 2; ++i) world.Step(0.25f);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  player->SetSpeed(0.0f);
  EXPECT_FLOAT_EQ(player->GetStateSpeed("Sway"), 0.0f);
  EXPECT_FLOAT_EQ(player->GetStateSpeed("Rise"), 0.0f);
  node->SetLocalPosition({9, 0, 0});  // frozen: the player leaves a moved node alone
  for (int i = 0; i < 4; ++i) world.Step(0.25f);
  EXPECT_FLOAT_EQ(X(), 9.0f);
  EXPECT_TRUE(player->IsPlaying());
  player->SetSpeed(1.0f);
  world.Step(0.25f);
  // The clip goes on from its own time, not from the node's 9: 0.5 + 0.25 = 0.75.
  EXPECT_NEAR(X(), 0.75f, 1e-5f);
  // Speeds are per state and kept across plays.
  ASSERT_TRUE(player->SetStateSpeed("Rise", 2.0f));
  player->Play("Rise");
  // A step of 0.25 s at speed 2 covers 0.5 s of the clip, which moves one unit a second.
  world.Step(0.25f);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST_F(ClipPlayerTest, UnknownStatesAndMissingClipsAreLogged) {
  player->clips.push_back("Anims/Targets/Gone");
  // Capture starts before waking, since that is when the missing clip is reported.
  LogCapture log;
  node->SetActive(true);
  EXPECT_TRUE(log.Contains("key-frame clip 'Anims/Targets/Gone': no such file", LogType::Error));
  EXPECT_FALSE(player->Play("Spin"));
  EXPECT_FALSE(player->SetStateSpeed("Spin", 0.0f));
  EXPECT_TRUE(log.Contains("ClipPlayer on 'Target': no state 'Spin'", LogType::Error));
  // A negative speed does not take effect: Sway still reads 1 afterwards.
  player->SetSpeed(-3.0f);
  EXPECT_FLOAT_EQ(player->GetStateSpeed("Sway"), 1.0f);
  // The state of a missing clip plays an empty moment and ends.
  ASSERT_TRUE(player->Play("Gone"));
  world.Step(0.25f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->GetNormalizedTime(), 1.0f);
}

}  // namespace
}  // namespace eng
