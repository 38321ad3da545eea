#pragma once
// Small movers of the targets' pieces and of the inspection view:
// - Hit_Move: when it starts, every rigid body on its node and below gets the
//   velocity `val` (play-world units per second) along its own up axis (or
//   forward axis with `forward`): the pieces of a broken copy fly apart.
// - Rotate: spins its node about the vertical axis at 100 degrees per second,
//   starting from the Euler angles it had when it woke (`angle`).
// - cameraDemoCastle: a free-flying inspection camera; "Horizontal" and
//   "Vertical" move it in its own frame at `speed` units per second, "Mouse X"
//   turns it about the world up axis.
// Main thread only.
#include <glm/glm.hpp>

#include "framework/shell/base/CComponent.h"

class Hit_Move : public CComponent {
 public:
  float val = -5.0f;
  bool forward = false;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Start() override;
};

class Rotate : public CComponent {
 public:
  static constexpr float DEGREES_PER_SECOND = 100.0f;
  glm::vec3 angle{0.0f};

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;
  // One frame of spin of `a_fDeltaTime` seconds.
  void Step(float a_fDeltaTime);

 protected:
  void Awake() override;
  void Update() override;
};

class cameraDemoCastle : public CComponent {
 public:
  static constexpr float TURN_DEGREES_PER_UNIT = 100.0f;
  float speed = 10.0f;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;
  // One frame with these axis values.
  void Step(float a_fHorizontal, float a_fVertical, float a_fMouseX, float a_fDeltaTime);

 protected:
  void Update() override;
};

// Registers the targets' components (Target_Score, destruction,
// BulletsDamage, Breakable, Hit_Move, Rotate, cameraDemoCastle).
void RegisterTargetComponents();
