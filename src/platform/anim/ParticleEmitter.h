#pragma once
// Particle emitter: spawns particles in bursts and at a rate, moves them with
// their start speed and gravity, and fades their size and colour over their
// lifetime. The simulation runs in the component's Update on the CPU; the
// renderer draws the live particles as camera-facing quads (its texture and
// blend mode are read from here).
//
// Emission: particles leave the node's position (within `shapeRadius`) in
// directions within `shapeAngle` degrees of the node's +Z (180 = every
// direction). A world-space emitter that moved during a step spreads the
// step's particles along the straight line it moved, each where the node was
// when it was born, so a fast emitter leaves an even streak, not one clump per
// frame (the first step after Play or enabling starts from where it is). A looping emitter restarts its cycle every `duration` seconds; a
// one-shot one stops emitting after one cycle and stops for good once its last
// particle has died, which calls `onStopped` (once per play) and, with
// `destroyOnStop`, destroys the node. Main thread only.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace eng {

struct Particle {
  glm::vec3 position{0.0f};  // world space, or local to the node when !worldSpace
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
};

class ParticleEmitter : public Component {
 public:
  // --- main ---
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;
  glm::vec2 startLifetime{1.0f, 1.0f};  // random between x and y
  glm::vec2 startSpeed{5.0f, 5.0f};
  glm::vec2 startSize{0.2f, 0.2f};
  glm::vec4 startColor{1.0f};
  float gravity = 0.0f;      // multiplier of 9.81 m/s^2 downwards
  bool worldSpace = true;    // particles stay where they were born when the node moves
  int maxParticles = 1000;
  int seed = 0;              // 0: seeded from the instance id
  // --- emission ---
  float rateOverTime = 10.0f;          // particles per second
  std::vector<float> burstTimes;       // seconds into the cycle
  std::vector<int> burstCounts;        // particles per burst, same order
  // --- shape ---
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;
  // --- over lifetime: evenly spaced keys from birth (first) to death (last) ---
  std::vector<float> sizeOverLifetime;  // multipliers of the start size; empty = 1
  glm::vec4 endColor{1.0f};             // colour at death, multiplied into the start colour
  // --- drawing ---
  std::string texture;                  // image resource path or sprite name; "" = white
  int blend = 1;                        // BlendMode: 1 alpha, 2 additive
  bool destroyOnStop = false;

  std::function<void()> onStopped;

  void VisitFields(FieldVisitor& v) override;

  void Play();
  // Stops emitting; the live particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now.
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  // Emitting or with live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float Time() const { return cycleTime_; }

  // Advances by `dt` seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

  // Size and colour of a live particle now; its position in world space.
  float SizeOf(const Particle& p) const;
  glm::vec4 ColorOf(const Particle& p) const;
  glm::vec3 WorldPositionOf(const Particle& p) const;

  // Enabled emitters of the current world.
  static std::vector<ParticleEmitter*> AllEnabled();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random(float lo, float hi);
  void Spawn(float age, const glm::vec3& gravityStep);
  void Finish();

  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool seeded_ = false;
  bool playing_ = false;
  bool stopNotified_ = true;
  float cycleTime_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  std::size_t nextBurst_ = 0;
  // The node's world position at the end of the last step, and this step's
  // move back to it and length (for spreading the step's particles).
  glm::vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  glm::vec3 stepBack_{0.0f};
  float stepLength_ = 0.0f;
};

void RegisterParticleComponents();

}  // namespace eng
