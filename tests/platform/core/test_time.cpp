/*
 * Drives the Time service with hand-fed frame lengths and checks scaled time, real time, fixed
 * steps and refused values; a separate test covers Color's hex text. Time is process-wide, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace eng {
namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Instance().Reset(); }
  void TearDown() override { Time::Instance().Reset(); }
  Time& time = Time::Instance();
};

TEST_F(TimeTest, ScaledAndRealTimeAdvanceApart) {
  // Three 0.1 s frames at scales 1, 0.5 and 0 give 0.1 + 0.05 + 0 = 0.15 s of game time and 0.3 s
  // of real time.
  time.Advance(0.1f);
  time.SetTimeScale(0.5f);
  time.Advance(0.1f);
  time.SetTimeScale(0.0f);
  time.Advance(0.1f);
  EXPECT_EQ(time.FrameCount(), 3);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(time.TimeSinceStart(), 0.15, 1e-6);
  EXPECT_NEAR(time.UnscaledTime(), 0.3, 1e-6);

  // A hitch is capped in game time, not in real time.
  time.SetTimeScale(1.0f);
  time.Advance(2.0f);
  EXPECT_NEAR(time.DeltaTime(), time.MaximumDeltaTime(), 1e-6);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 2.0f);
}

TEST_F(TimeTest, FixedStepsFollowGameTime) {
  // With 0.02 s steps, a frame of 1/30 s holds about 1.67 steps, so the remainder must carry over
  // to reach 50 in one second. The hitch case ends at 16 steps, or 0.32 s, because a 17th does not
  // fit under the cap.
  struct Case {
    float frame;
    int frames;
    float scale;
    int expectedSteps;
  };
  const Case cases[] = {
      {0.02f, 50, 1.0f, 50},      // one step per frame
      {1.0f / 30.0f, 30, 1.0f, 50},  // 1 s of frames at 30 fps
      {1.0f / 30.0f, 30, 0.5f, 25},
      {0.02f, 50, 0.0f, 0},       // paused: no physics
      {1.0f, 1, 1.0f, 16},        // a hitch catches up at most maximumDeltaTime
  };
  for (const auto& c : cases) {
    // Drops the remainder left by the previous case. The scale is set afterwards so that Reset
    // cannot undo it.
    time.Reset();
    time.SetTimeScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      time.Advance(c.frame);
      steps += time.FixedStepsThisFrame();
    }
    EXPECT_EQ(steps, c.expectedSteps) << c.frame << " x" << c.frames << " at scale " << c.scale;
  }
}

TEST_F(TimeTest, BadValuesAreRefusedWithAnError) {
  LogCapture log;
  time.SetTimeScale(-1.0f);
  time.SetFixedDeltaTime(0.0f);
  EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(log.Contains("time scale", LogType::Error));
  // A negative frame counts as zero, so game time does not run backwards.
  time.Advance(-0.5f);
  EXPECT_EQ(time.DeltaTime(), 0.0f);
  EXPECT_EQ(time.TimeSinceStart(), 0.0);

  time.SetTargetFrameRate(30);
  EXPECT_DOUBLE_EQ(time.TargetFrameInterval(), 1.0 / 30.0);
  // Zero means no target: it reads back as -1, with an interval of 0.
  time.SetTargetFrameRate(0);
  EXPECT_EQ(time.TargetFrameRate(), -1);
  EXPECT_EQ(time.TargetFrameInterval(), 0.0);
}

TEST(ColorTest, HexRoundTripsAndMalformedTextFallsBack) {
  EXPECT_EQ(Color::FromHex("#FF8000").ToHex(), "#FF8000FF");
  EXPECT_EQ(Color::FromHex("00000080").ToHex(false), "#000000");
  EXPECT_NEAR(Color::FromHex("#00000080").a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());

  LogCapture log;
  // Wrong length, non-hex digits, empty text and too many digits each return the given fallback.
  for (const char* bad : {"#FF80", "#GG0000", "", "#FF8000FF00"}) {
    EXPECT_EQ(Color::FromHex(bad, Color::Red()), Color::Red()) << bad;
  }
  EXPECT_TRUE(log.Contains("#GG0000", LogType::Error));
}

}  // namespace
}  // namespace eng
