#pragma once
// A rigid body: makes its node's solid colliders one simulated body.
//
// Dynamic bodies move under gravity, forces and contacts, and write their pose
// back to the node after every fixed step; moving the node from code teleports
// the body. Kinematic bodies follow their node: code moves the node and the body
// pushes dynamic bodies with the velocity of that motion. The centre of mass is
// the volume-weighted centre of the colliders; inertia comes from their shapes.
// Small fast bodies use continuous collision detection (a swept sphere the size of
// the body's thinnest part), so they do not pass through thin walls.
//
// Velocities are world space (angular in radians per second). Forces added
// between two fixed steps act during the next one. Velocities set while the body
// is not in a physics world (disabled, inactive, no PhysicsWorld) are kept and
// applied when it enters; forces added then are dropped. A Rigidbody whose node
// has no solid collider still moves (under gravity, with its trigger colliders).
// Main thread only.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btRigidBody;

namespace eng {
namespace physics_detail {
struct BodyAccess;
}

enum class ForceMode {
  Force,           // mass * distance / time^2, applied over the next step
  Acceleration,    // distance / time^2, mass ignored, over the next step
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, mass ignored, at once
};

class Rigidbody final : public Component {
 public:
  float GetMass() const { return mass_; }
  void SetMass(float mass);  // clamped to at least 1e-4
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool UsesGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Velocity lost per second, as a fraction: each step scales the velocity by
  // max(0, 1 - drag * step).
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  glm::vec3 GetVelocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  // The world-space centre of mass.
  glm::vec3 GetWorldCenterOfMass() const;

  // World-space force or torque. No effect on kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // In the node's own axes.
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A world-space force at a world-space point (adds the matching torque).
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void VisitFields(FieldVisitor& v) override;

  // Between OnEnable and OnDisable: the physics world counts this body.
  bool IsInPhysics() const { return inPhysics_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::BodyAccess;
  btRigidBody* Body() const;
  void Rebuild();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool inPhysics_ = false;
  // Kept while the body is out of the world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  // ForceMode::Acceleration torques, applied over the next step.
  glm::vec3 pendingAngularAcceleration_{0.0f};
  // The body's record in its PhysicsWorld (slot and serial); 0 serial: none.
  std::uint32_t bodySlot_ = 0;
  std::uint64_t bodySerial_ = 0;
};

}  // namespace eng
