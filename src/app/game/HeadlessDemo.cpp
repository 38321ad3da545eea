/*
 * Builds a small scene that proves the engine's basic services work by printing what happens. When
 * the director starts, it launches a two-second tween on another node and a routine that wakes
 * once a second to print that node's position.
 */
#include "app/game/HeadlessDemo.h"

#include <cstdio>

#include "platform/core/MainLoop.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace app {
namespace {

// Both values always go to printf, which ignores surplus arguments, so a format may use none, one
// or two. They are doubles, so a format needs %g or %f even for a whole number.
void Say(const char* fmt, double a = 0, double b = 0) {
  std::printf("[frame %3lld] ", static_cast<long long>(eng::Time::Instance().FrameCount()));
  std::printf(fmt, a, b);
  std::printf("\n");
  std::fflush(stdout);
}

class DemoDirector : public eng::Component {
 protected:
  void Start() override {
    Say("demo: %g nodes in the scene, director started", static_cast<double>(GetNode()->GetScene()->Roots().size()));
    eng::Node* mover = eng::World::Current()->FindNode("Mover");
    eng::TweenLocalPosition(mover, {10, 0, 0}, 2.0f).SetEase("InOutSine").OnComplete([] {
      Say("tween: Mover reached x = 10 after 2 s");
    });
    StartRoutine(Countdown());
  }

  eng::Routine Countdown() {
    for (int i = 1; i <= 2; ++i) {
      co_await eng::WaitSeconds(1.0f);
      // Looked up again after each wait instead of being held across it; a missing node prints as
      // x = 0.
      eng::Node* mover = eng::World::Current()->FindNode("Mover");
      Say("routine: %g s of game time, Mover at x = %.2f", i, mover ? mover->GetLocalPosition().x : 0.0);
    }
    int roll = eng::Random::Instance().Range(1, 7);
    Say("routine: rolled a %g", roll);
  }
};

}  // namespace

void RegisterHeadlessDemo(eng::World& world) {
  world.RegisterSceneBuilder("HeadlessDemo", [](eng::World& w, eng::Scene&) {
    w.CreateNode("Director")->AddComponent<DemoDirector>();
    eng::Node* stage = w.CreateNode("Stage");
    stage->CreateChild("Mover");
    stage->CreateChild("Target")->SetLocalPosition({10, 0, 0});
  });
}

}  // namespace app
