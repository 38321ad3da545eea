/*
 * Checks ParticleEmitter by advancing it by hand with Simulate, mostly without stepping the world,
 * so that the times are exact. Particles come from Play, through a rate and timed bursts, or
 * directly from Emit; the tests then read their count, position, size and colour. Later tests
 * follow the end of a play: emission finishes first, the last particle dies afterwards, and then
 * the stop notice or the node's removal follows.
 */
#include "platform/anim/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Gives an emitter that is stopped and empty, with a rate of zero, so that particles come only
// from what a test asks for. The fixed seed makes random draws repeatable.
ParticleEmitter* MakeEmitter(World& world) {
  Node* n = world.CreateNode("Fx");
  auto* e = n->AddComponent<ParticleEmitter>();
  e->Stop(true);
  e->seed = 7;
  e->rateOverTime = 0;
  return e;
}

TEST(ParticleEmitter, RateAndBurstsEmitOnTimeAcrossLoopingCycles) {
  World world;
  ParticleEmitter* e = MakeEmitter(world);
  e->duration = 1.0f;
  e->looping = true;
  // Longer than the 2.6 s simulated in total, so no particle dies and the count equals the number
  // emitted.
  e->startLifetime = {10, 10};
  e->burstTimes = {0.5f};
  e->burstCounts = {5};
  e->rateOverTime = 4;
  e->Play();
  e->Simulate(0.25f);
  EXPECT_EQ(e->ParticleCount(), 1u);   // 4/s for 0.25 s
  e->Simulate(0.25f);
  EXPECT_EQ(e->ParticleCount(), 7u);   // + 1 + the burst at 0.5
  // One long step crosses two cycle ends: both later cycles' bursts fire.
  e->Simulate(2.1f);
  // The step runs from 0.5 to 2.6 s: 2.1 * 4 = 8.4 gives 8 whole particles, and bursts fall at 1.5
  // and 2.5. The burst at 0.5 has already fired and must not repeat.
  EXPECT_EQ(e->ParticleCount(), 7u + 8u + 5u + 5u);
}

TEST(ParticleEmitter, MotionGravityAndLifetimeCurves) {
  World world;
  ParticleEmitter* e = MakeEmitter(world);
  e->GetNode()->SetPosition({0, 2, 0});
  e->GetNode()->SetEulerAngles({-90, 0, 0});  // +Z turned to point up
  e->shapeAngle = 0;
  e->startSpeed = {10, 10};
  e->gravity = 1.0f;
  e->startLifetime = {2, 2};
  e->startSize = {1, 1};
  e->sizeOverLifetime = {1, 0};
  e->startColor = {1, 1, 1, 1};
  e->endColor = {1, 0, 0, 0};
  e->Emit(1);
  e->Simulate(1.0f);
  ASSERT_EQ(e->ParticleCount(), 1u);
  const Particle& p = e->Particles()[0];
  // Gravity changes the velocity before the particle moves. In this single step the velocity
  // becomes 10 - 9.81 = 0.19 and the height 2.19; the exact parabola would lose only half of 9.81,
  // so the result depends on step size.
  EXPECT_NEAR(e->WorldPositionOf(p).y, 2 + 10 - 9.81f, 1e-3f);
  EXPECT_NEAR(e->SizeOf(p), 0.5f, 1e-5f);
  glm::vec4 c = e->ColorOf(p);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  e->Simulate(1.01f);
  EXPECT_EQ(e->ParticleCount(), 0u);
}

TEST(ParticleEmitter, LocalSpaceParticlesFollowTheNode) {
  World world;
  ParticleEmitter* e = MakeEmitter(world);
  e->worldSpace = false;
  e->startSpeed = {0, 0};
  e->startLifetime = {5, 5};
  e->Emit(1);
  e->GetNode()->SetPosition({3, 0, 0});
  // No Simulate is needed in between: the world position is worked out from the node's current
  // place when asked for.
  EXPECT_EQ(e->WorldPositionOf(e->Particles()[0]), glm::vec3(3, 0, 0));
}

TEST(ParticleEmitter, AMovingEmitterSpreadsAStepsParticlesAlongItsPath) {
  World world;
  ParticleEmitter* e = MakeEmitter(world);
  e->startSpeed = {0, 0};
  e->startLifetime = {5, 5};
  e->rateOverTime = 10;
  e->Play();
  e->Simulate(0.5f);  // first step: where it stands
  for (const Particle& p : e->Particles()) EXPECT_NEAR(glm::length(e->WorldPositionOf(p)), 0.0f, 1e-5f);
  // One step of 1 s over 10 units: ten particles a unit apart, the last at the end.
  e->GetNode()->SetPosition({10, 0, 0});
  const std::size_t nBefore = e->ParticleCount();
  e->Simulate(1.0f);
  ASSERT_EQ(e->ParticleCount(), nBefore + 10u);
  std::vector<float> xs;
  for (std::size_t i = nBefore; i < e->ParticleCount(); ++i) xs.push_back(e->WorldPositionOf(e->Particles()[i]).x);
  // The spacing matters here, not the order in which the particles are stored.
  std::sort(xs.begin(), xs.end());
  for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], static_cast<float>(k + 1), 0.06f) << k;
  // A new play starts where the node then is.
  e->Stop(true);
  e->GetNode()->SetPosition({-20, 0, 0});
  e->Play();
  e->Simulate(0.3f);
  for (const Particle& p : e->Particles()) EXPECT_NEAR(e->WorldPositionOf(p).x, -20.0f, 1e-4f);
}

TEST(ParticleEmitter, OneShotStopsOnceItsLastParticleDies) {
  World world;
  ParticleEmitter* e = MakeEmitter(world);
  e->looping = false;
  e->duration = 0.5f;
  e->burstTimes = {0};
  e->burstCounts = {3};
  e->startLifetime = {1, 1};
  int stopped = 0;
  e->onStopped = [&] { ++stopped; };
  e->Play();
  // Emission ends at 0.5 s, but the burst from time 0 lives for 1 s, so the emitter is still alive
  // at 0.6 and gives its notice only by 1.1.
  e->Simulate(0.6f);
  EXPECT_FALSE(e->IsPlaying());
  EXPECT_TRUE(e->IsAlive());
  EXPECT_EQ(stopped, 0);
  e->Simulate(0.5f);
  EXPECT_FALSE(e->IsAlive());
  EXPECT_EQ(stopped, 1);
  e->Simulate(0.5f);
  EXPECT_EQ(stopped, 1);
  // Stop with clear ends at once; a second play gets its own notice.
  e->Play();
  e->Simulate(0.1f);
  e->Stop(true);
  EXPECT_EQ(stopped, 2);
}

TEST(ParticleEmitter, RespectsMaxParticlesAndSeedsDeterministically) {
  World world;
  ParticleEmitter* a = MakeEmitter(world);
  ParticleEmitter* b = MakeEmitter(world);
  for (ParticleEmitter* e : {a, b}) {
    e->maxParticles = 10;
    // A wide speed range makes the velocities depend on the random draws, so equal values show
    // that equal seeds give equal sequences.
    e->startSpeed = {1, 9};
    e->Emit(50);
  }
  ASSERT_EQ(a->ParticleCount(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
}

TEST(ParticleEmitter, DestroyOnStopRemovesTheNodeAtTheEndOfTheFrame) {
  World world;
  ParticleEmitter* e = MakeEmitter(world);
  e->destroyOnStop = true;
  // The handle is taken beforehand because the plain pointers dangle once the node is destroyed.
  Handle<Node> node(e->GetNode());
  e->Play();
  e->Stop();
  world.Step(0.016f);
  EXPECT_FALSE(node.IsAlive());
}

}  // namespace
}  // namespace eng
