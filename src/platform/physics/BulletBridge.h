#pragma once
// Internal to the physics module: conversions between glm and Bullet, and the
// shape a collider builds. Not for use outside src/platform/physics.
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// One collider's Bullet shape, built for a node of a given world scale. Sizes are
// world sizes; `offset` is where the shape's origin sits in the node's frame
// (node axes, world units: local offsets already scaled).
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<void> storage;  // memory a triangle mesh shape points into
  glm::vec3 offset{0.0f};
  float innerRadius = 0.0f;  // half the thinnest extent, for continuous collision
  float volume = 0.0f;       // weight of this shape in the centre of mass
  bool concave = false;      // cannot be part of a moving body
};

}  // namespace eng::physics_detail

namespace eng {
class Rigidbody;
}

namespace eng::physics_detail {

// The PhysicsWorld's access to a Rigidbody's kept state.
struct BodyAccess {
  static glm::vec3& Velocity(Rigidbody& rb);
  static glm::vec3& AngularVelocity(Rigidbody& rb);
  static glm::vec3& PendingAngularAcceleration(Rigidbody& rb);
  static void SetRecord(Rigidbody& rb, std::uint32_t slot, std::uint64_t serial);
};

}  // namespace eng::physics_detail
