#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"

namespace eng {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Runs `frames` frames of `dt` seconds (scaled and real alike).
  void Frames(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      tweens.Tick(dt, dt);
    }
  }
  Tween FloatTo(float& value, float to, float duration) {
    return TweenFloat([&value] { return value; }, [&value](float v) { value = v; }, to, duration);
  }

  World world;          // before the manager, so that the manager is the current one
  TweenManager tweens;
  int frame = 0;
};

TEST_F(TweenTest, RunsToItsExactEndAndCompletesOnce) {
  float x = 0.0f;
  int updates = 0, completions = 0;
  Tween t = FloatTo(x, 10.0f, 1.0f);
  // A callback holding its own tween's handle must not keep it alive (LeakSanitizer checks).
  t.OnUpdate([&updates, t] { updates += t.IsActive() ? 1 : 0; }).OnComplete([&] { ++completions; });

  Frames(5);
  EXPECT_NEAR(x, 7.5f, 1e-4f);  // the default easing is out-quad: 0.75 at half time
  Frames(4);
  EXPECT_TRUE(t.IsActive());
  Frames(1);  // the 10th frame reaches 1 s
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
  float x = 0.0f;
  FloatTo(x, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(3);
  EXPECT_EQ(x, 0.0f);
  x = 4.0f;  // changed during the delay: the tween starts from here
  Frames(2);
  Frames(5);
  EXPECT_NEAR(x, 7.0f, 1e-4f);
  Frames(5);
  EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrRunBack) {
  struct Case {
    LoopType type;
    float mid;  // at 1.5 s of two 1 s loops
    float end;
  };
  for (const Case c : {Case{LoopType::Restart, 5.0f, 10.0f}, Case{LoopType::Yoyo, 5.0f, 0.0f}}) {
    float x = 0.0f;
    int completions = 0;
    FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completions; });
    Frames(15);
    EXPECT_NEAR(x, c.mid, 1e-4f);
    Frames(5);
    EXPECT_EQ(x, c.end);
    EXPECT_EQ(completions, 1);
  }
  float y = 0.0f;
  Tween endless = FloatTo(y, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  Frames(1000);
  EXPECT_TRUE(endless.IsActive());
  endless.Kill(true);  // endless tweens are killed, not completed
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, SequenceCallbacksFireInTheirFrames) {
  // 30 frames per second; each callback records the frame it ran in.
  constexpr float dt = 1.0f / 30.0f;
  std::vector<std::string> journal;
  auto mark = [&](std::string name) { return [&journal, this, name] { journal.push_back(name + "@" + std::to_string(frame)); }; };
  float x = 0.0f, y = 0.0f;

  Sequence s = MakeSequence();
  s.AppendInterval(1.0f)
      .InsertCallback(0.5f, mark("a"))
      .InsertCallback(1.5f, mark("c"))
      .InsertCallback(1.0f, mark("b"))
      .AppendCallback(mark("d"))                                      // at 1.5, after c
      .Append(FloatTo(x, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(mark("x")))  // 1.5 .. 2.0
      .Join(FloatTo(y, 2.0f, 0.25f).SetEase(Ease::Linear))           // 1.5 .. 1.75
      .InsertCallback(2.5f, mark("e"));
  s.OnComplete(mark("done"));

  Frames(52, dt);
  EXPECT_EQ(journal, (std::vector<std::string>{"a@15", "b@30", "c@45", "d@45"}));
  EXPECT_NEAR(x, 7.0f / 15.0f, 1e-4f);  // 7 frames into its 0.5 s
  Frames(1, dt);
  EXPECT_EQ(y, 2.0f);
  Frames(100, dt);
  EXPECT_EQ(journal, (std::vector<std::string>{"a@15", "b@30", "c@45", "d@45", "x@60", "e@75", "done@75"}));
  EXPECT_EQ(x, 1.0f);

  // One long frame passes everything, still in timeline order.
  journal.clear();
  Sequence t = MakeSequence();
  t.InsertCallback(2.0f, mark("late")).InsertCallback(0.0f, mark("first")).AppendCallback(mark("last"));
  Frames(1, 10.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"first@154", "late@154", "last@154"}));
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndRewindChildren) {
  float x = 0.0f;
  int hits = 0;
  Sequence s = MakeSequence();
  s.Append(FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear)).InsertCallback(0.5f, [&] { ++hits; });
  s.SetLoops(3, LoopType::Restart);
  Frames(12);  // 1.2 s: second loop, child rewound and 0.2 s in
  EXPECT_NEAR(x, 2.0f, 1e-4f);
  EXPECT_EQ(hits, 1);
  Frames(18);
  EXPECT_EQ(hits, 3);
  EXPECT_EQ(x, 10.0f);
  EXPECT_FALSE(s.IsActive());

  // Yoyo runs the timeline back: the callback meets the child already moved back.
  float y = 0.0f;
  std::vector<float> seen;
  Sequence back = MakeSequence();
  back.Append(FloatTo(y, 10.0f, 1.0f).SetEase(Ease::Linear)).InsertCallback(0.5f, [&] { seen.push_back(y); });
  back.SetLoops(2, LoopType::Yoyo);
  Frames(20);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 5.0f, 1e-4f);
  EXPECT_NEAR(seen[1], 5.0f, 1e-4f);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(TweenTest, KillByIdCompletesOrNot) {
  float a = 0.0f, b = 0.0f, other = 0.0f;
  int completions = 0, seqCallbacks = 0;
  FloatTo(a, 1.0f, 1.0f).SetId("camera").OnComplete([&] { ++completions; });
  Sequence s = MakeSequence();
  s.Append(FloatTo(b, 1.0f, 1.0f)).InsertCallback(0.8f, [&] { ++seqCallbacks; }).SetId("camera");
  FloatTo(other, 1.0f, 1.0f).SetId(7);
  Frames(3);

  EXPECT_EQ(tweens.Kill("camera", /*complete=*/true), 2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(seqCallbacks, 1);  // the pending callback ran on the way to the end
  EXPECT_FALSE(tweens.IsTweening("camera"));
  EXPECT_EQ(tweens.Kill("camera"), 0);

  const float stopped = other;
  EXPECT_TRUE(tweens.IsTweening(7));
  EXPECT_EQ(KillTweens(7), 1);
  Frames(20);
  EXPECT_EQ(other, stopped);  // killed where it was
}

TEST_F(TweenTest, CallbacksMayKillTweensAndStartNewOnes) {
  float x = 0.0f, y = 0.0f;
  Tween follow;
  Tween t = FloatTo(x, 1.0f, 1.0f);
  t.OnUpdate([&] {
    if (x > 0.5f) t.Kill();  // kills itself mid-update
  });
  FloatTo(y, 1.0f, 0.2f).OnComplete([&] { follow = FloatTo(y, 5.0f, 1.0f).SetEase(Ease::Linear); });
  Frames(2);
  EXPECT_TRUE(follow.IsActive());
  EXPECT_EQ(follow.Elapsed(), 0.0f);  // made during the tick: starts next frame
  Frames(10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_LT(x, 1.0f);
  EXPECT_EQ(y, 5.0f);
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTimeScaleIsZero) {
  float game = 0.0f, real = 0.0f;
  FloatTo(game, 1.0f, 0.5f);
  Sequence s = MakeSequence();
  s.Append(FloatTo(real, 1.0f, 0.5f)).SetUpdate(true);
  for (int i = 0; i < 10; ++i) tweens.Tick(/*scaled=*/0.0f, /*real=*/0.1f);
  EXPECT_EQ(game, 0.0f);
  EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsDroppedSilently) {
  Node* doomed = world.CreateNode("doomed");
  Node* keeper = world.CreateNode("keeper");
  int completions = 0, seqCallbacks = 0;
  TweenLocalPosition(doomed, glm::vec3(5, 0, 0), 1.0f).OnComplete([&] { ++completions; });
  Sequence s = MakeSequence();
  s.Append(TweenLocalScale(doomed, 2.0f, 0.5f))
      .Join(TweenLocalPositionY(keeper, 3.0f, 0.5f))
      .AppendCallback([&] { ++seqCallbacks; });
  Frames(2);
  world.DestroyImmediate(doomed);
  Frames(20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(seqCallbacks, 1);  // the sequence goes on without the dead child
  EXPECT_EQ(keeper->GetLocalPosition().y, 3.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, NodeRotationYoyoReturnsToStart) {
  Node* n = world.CreateNode("part");
  n->SetEulerAngles(glm::vec3(0, 170, 0));
  const glm::quat start = n->GetRotation();
  TweenRotation(n, glm::vec3(-5, 180, 0), 0.2f).SetLoops(2, LoopType::Yoyo);
  Frames(2);
  const glm::vec3 mid = n->GetEulerAngles();
  EXPECT_NEAR(mid.x, 355.0f, 1e-2f);
  EXPECT_NEAR(mid.y, 180.0f, 1e-2f);
  Frames(2);
  EXPECT_NEAR(glm::abs(glm::dot(n->GetRotation(), start)), 1.0f, 1e-5f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, BadSequenceUseIsRefusedWithAnError) {
  LogCapture log;
  float x = 0.0f;
  Tween t = FloatTo(x, 1.0f, 1.0f);
  Frames(1);  // t has started playing on its own
  Sequence s = MakeSequence();
  s.Append(t);
  EXPECT_TRUE(log.Contains("already played", LogType::Error));
  s.Append(s);
  EXPECT_TRUE(log.Contains("contain itself", LogType::Error));
  EXPECT_TRUE(TweenLocalPosition(nullptr, glm::vec3(1), 1.0f).IsEmpty());
  EXPECT_TRUE(log.Contains("TweenLocalPosition", LogType::Error));
}

}  // namespace
}  // namespace eng
