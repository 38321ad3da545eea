/*
 * Simulates particles on the CPU: a step ages and moves the live ones, drops the expired, then
 * emits new ones with their births spread over the step. Update passes the frame time to Simulate,
 * which calls Spawn for bursts and for the steady rate, while Emit calls Spawn directly between
 * steps. Play, Stop and Simulate share the playing flag and cycle counters, and Finish reports the
 * end of a play once. Enabled emitters also sit in a static list that AllEnabled filters by world.
 */
#include "platform/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {

namespace {

// A function-local static, so the list exists at the first call whatever order the program's
// globals are built in. It holds plain pointers, which OnDisable must take out again.
std::vector<ParticleEmitter*>& Emitters() {
  static std::vector<ParticleEmitter*> list;
  return list;
}

float FrameDeltaTime() { return Time::Instance().DeltaTime(); }

// Linear interpolation over evenly spaced keys.
float SampleKeys(const std::vector<float>& keys, float t) {
  if (keys.empty()) return 1.0f;
  if (keys.size() == 1) return keys[0];
  float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  // Capping i at the last pair lets t = 1 reach the last key with f = 1 instead of reading past
  // the end. Keys {1, 0.5, 0} at t = 0.75 give x = 1.5, i = 1, f = 0.5 and a result of 0.25.
  std::size_t i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
  float f = x - static_cast<float>(i);
  return keys[i] + (keys[i + 1] - keys[i]) * f;
}

}  // namespace

void ParticleEmitter::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("duration", duration);
  v.Field("looping", looping);
  v.Field("playOnAwake", playOnAwake);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("startColor", startColor);
  v.Field("gravity", gravity);
  v.Field("worldSpace", worldSpace);
  v.Field("maxParticles", maxParticles);
  v.Field("seed", seed);
  v.Field("rateOverTime", rateOverTime);
  v.Field("burstTimes", burstTimes);
  v.Field("burstCounts", burstCounts);
  v.Field("shapeAngle", shapeAngle);
  v.Field("shapeRadius", shapeRadius);
  v.Field("sizeOverLifetime", sizeOverLifetime);
  v.Field("endColor", endColor);
  v.Field("texture", texture);
  v.Field("blend", blend);
  v.Field("destroyOnStop", destroyOnStop);
}

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

void ParticleEmitter::OnEnable() {
  // Forgets the old position, so a move made while disabled does not smear the next particles
  // along it.
  hasLastPosition_ = false;
  Emitters().push_back(this);
}

void ParticleEmitter::OnDisable() { Emitters().erase(std::remove(Emitters().begin(), Emitters().end(), this), Emitters().end()); }

std::vector<ParticleEmitter*> ParticleEmitter::AllEnabled() {
  std::vector<ParticleEmitter*> out;
  World* world = World::Current();
  for (ParticleEmitter* e : Emitters())
    if (e->GetNode()->GetWorld() == world) out.push_back(e);
  return out;
}

void ParticleEmitter::Play() {
  // Calling this while already playing leaves the cycle time and pending bursts alone. Particles
  // left from an earlier play are kept either way.
  if (!playing_) {
    cycleTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
    nextBurst_ = 0;
    hasLastPosition_ = false;
  }
  playing_ = true;
  stopNotified_ = false;
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
  // With particles still live, Finish waits for Simulate to see the last one die.
  if (particles_.empty()) Finish();
}

float ParticleEmitter::Random(float lo, float hi) {
  // Seeded on the first draw, so a seed set before then counts and a later change has no effect.
  // Setting the low bit keeps the seed from being zero.
  if (!seeded_) {
    rng_.seed(static_cast<std::uint32_t>(seed != 0 ? seed : GetInstanceId()) | 1u);
    seeded_ = true;
  }
  float u = static_cast<float>(rng_() - std::minstd_rand::min()) /
            static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
  return lo + (hi - lo) * u;
}

void ParticleEmitter::Spawn(float age, const glm::vec3& gravityStep) {
  // At the cap the particle is dropped, not queued: the rate accumulator and burst index move on
  // regardless.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Particle p;
  // A direction within the cone around +Z, uniform over the cap's area.
  float maxAngle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  // Equal steps of the cosine cover equal areas of a sphere, so the cosine is drawn and not the
  // angle, which would crowd the axis. An angle of 60 degrees draws from 0.5 to 1, and 180 from -1
  // to 1.
  float cosTheta = Random(std::cos(maxAngle), 1.0f);
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = Random(0.0f, 2.0f * glm::pi<float>());
  glm::vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  glm::vec3 offset = shapeRadius > 0.0f ? dir * Random(0.0f, shapeRadius) : glm::vec3(0.0f);
  float speed = Random(startSpeed.x, startSpeed.y);
  const Node* n = GetNode();
  if (worldSpace) {
    p.position = n->TransformPoint(offset);
    p.velocity = n->GetRotation() * dir * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  // The floor keeps age / lifetime in SizeOf and ColorOf from dividing by zero.
  p.lifetime = std::max(1e-3f, Random(startLifetime.x, startLifetime.y));
  p.startSize = Random(startSize.x, startSize.y);
  p.startColor = startColor;
  // Born where the node was `age` seconds before the end of this step.
  if (worldSpace && stepLength_ > 0.0f) p.position += stepBack_ * std::clamp(age / stepLength_, 0.0f, 1.0f);
  // Born `age` seconds before the end of this step: it has already moved that long.
  p.age = age;
  p.position += p.velocity * age + 0.5f * gravityStep * age * age;
  p.velocity += gravityStep * age;
  // In a long step a particle may already have outlived its lifetime by the step's end; it is then
  // never stored.
  if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(0.0f, glm::vec3(0.0f));
}

void ParticleEmitter::Update() { Simulate(FrameDeltaTime()); }

void ParticleEmitter::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move first, so particles born this step start at their origin.
  glm::vec3 g(0.0f, -9.81f * gravity, 0.0f);
  // Local particles are moved in the node's space, so world-down gravity is turned into that space
  // to keep pulling down when the node is tilted.
  if (!worldSpace && GetNode()) g = GetNode()->InverseTransformDirection(g);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  const glm::vec3 here = GetNode() ? GetNode()->GetPosition() : glm::vec3(0.0f);
  if (!hasLastPosition_) lastPosition_ = here;
  // Points from the current position back to the previous one. If the node went from x = 0 to x =
  // 2, this is -2, and a particle born half-way through the step is shifted by -1 to x = 1.
  stepBack_ = lastPosition_ - here;
  stepLength_ = dt;
  if (playing_) {
    float cycle = std::max(duration, 1e-3f);
    float elapsed = 0.0f;  // of this step
    // Walk the step through cycle ends, so bursts of every cycle fire in order.
    while (playing_) {
      // Ends at the step's end or the cycle's end, whichever is nearer. With a looping 1 s cycle
      // at 0.8 and dt = 0.5, the first pass covers 0.2 s and the second 0.3 s of the next cycle.
      float step = std::min(dt - elapsed, cycle - cycleTime_);
      float start = cycleTime_, end = cycleTime_ + step;
      // The index only moves forward within a cycle, so burstTimes should ascend: an earlier time
      // listed after a later one waits for it. Times beyond the cycle length are never reached.
      while (nextBurst_ < burstTimes.size() && burstTimes[nextBurst_] <= end) {
        int count = nextBurst_ < burstCounts.size() ? burstCounts[nextBurst_] : 0;
        float bornAt = elapsed + std::max(0.0f, burstTimes[nextBurst_] - start);
        for (int i = 0; i < count; ++i) Spawn(dt - bornAt, g);
        ++nextBurst_;
      }
      float rate = std::max(0.0f, rateOverTime);
      if (rate > 0.0f) {
        float before = emitAccumulator_;
        emitAccumulator_ += rate * step;
        int whole = static_cast<int>(emitAccumulator_);
        // The k-th particle is born when the accumulator crosses k. With rate 10, before = 0.5 and
        // a step of 0.25 s, it reaches 3, giving births at 0.05, 0.15 and 0.25 s.
        for (int k = 1; k <= whole; ++k) Spawn(dt - (elapsed + (static_cast<float>(k) - before) / rate), g);
        emitAccumulator_ -= static_cast<float>(whole);
      }
      cycleTime_ = end;
      elapsed += step;
      if (cycleTime_ < cycle) break;
      if (looping) {
        cycleTime_ = 0.0f;
        nextBurst_ = 0;
        // When cycle and step end together, a burst at time 0 of the new cycle is left to the next
        // step.
        if (elapsed >= dt) break;
      } else {
        playing_ = false;
      }
    }
  }
  lastPosition_ = here;
  hasLastPosition_ = true;
  // Cleared so that an Emit call between steps spawns at the node itself, with no shift along the
  // last move.
  stepBack_ = glm::vec3(0.0f);
  stepLength_ = 0.0f;
  if (!playing_ && particles_.empty() && !stopNotified_) Finish();
}

void ParticleEmitter::Finish() {
  if (stopNotified_) return;
  // Set before the callback, so a Stop call made inside it returns here at once instead of
  // notifying again.
  stopNotified_ = true;
  if (onStopped) onStopped();
  if (destroyOnStop && GetNode() && GetNode()->GetWorld()) GetNode()->GetWorld()->Destroy(GetNode());
}

float ParticleEmitter::SizeOf(const Particle& p) const { return p.startSize * SampleKeys(sizeOverLifetime, p.age / p.lifetime); }

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.startColor * glm::mix(glm::vec4(1.0f), endColor, t);
}

glm::vec3 ParticleEmitter::WorldPositionOf(const Particle& p) const {
  return worldSpace ? p.position : GetNode()->TransformPoint(p.position);
}

void RegisterParticleComponents() { ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter"); }

}  // namespace eng
