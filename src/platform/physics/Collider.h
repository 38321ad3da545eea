#pragma once
// Colliders: the shapes of a node for physics. A collider on a node that has a
// Rigidbody is part of that body (solid colliders form its shape; trigger colliders
// move with it); a collider on a node without one is static and follows its node
// wherever code moves it. Only colliders on the body's own node join it: colliders
// on child nodes are static colliders of their own node.
//
// Shapes take the node's world scale (absolute values; a sphere the largest axis,
// a capsule's radius the larger of its two cross axes). Sizes are in the node's
// local units, `center` is the shape's centre in the node's frame.
//
// Bullet objects live in the PhysicsWorld of the node's World, created when the
// collider is enabled and freed when it is disabled or destroyed; with no
// PhysicsWorld a collider does nothing. Changing a field through its setter
// rebuilds the node's physics objects at once (contacts of that node start over).
// Main thread only.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace eng {

class Rigidbody;
namespace physics_detail {
struct BuiltShape;
}

class Collider : public Component {
 public:
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const glm::vec3& GetCenter() const { return center_; }
  void SetCenter(const glm::vec3& center);
  // The enabled Rigidbody of this node when this collider is part of it, else null.
  Rigidbody* GetAttachedRigidbody() const;

  void VisitFields(FieldVisitor& v) override;

  // Builds the Bullet shape for a node of world scale `scale`. False (logged) when
  // the collider has no usable shape. Physics module only.
  virtual bool BuildShape(const glm::vec3& scale, physics_detail::BuiltShape& out) const = 0;
  // Between OnEnable and OnDisable: the physics world counts this collider.
  bool IsInPhysics() const { return inPhysics_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Rebuilds the node's physics objects after a field change.
  void ShapeChanged();

 private:
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
  bool inPhysics_ = false;
};

class BoxCollider final : public Collider {
 public:
  const glm::vec3& GetSize() const { return size_; }
  void SetSize(const glm::vec3& size);
  void VisitFields(FieldVisitor& v) override;
  bool BuildShape(const glm::vec3& scale, physics_detail::BuiltShape& out) const override;

 private:
  glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  void VisitFields(FieldVisitor& v) override;
  bool BuildShape(const glm::vec3& scale, physics_detail::BuiltShape& out) const override;

 private:
  float radius_ = 0.5f;
};

// Axis of a capsule or cylinder in the node's frame.
enum class ShapeAxis { X = 0, Y = 1, Z = 2 };

// `height` is the full length including the two caps; a height below twice the
// radius gives a sphere.
class CapsuleCollider final : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  float GetHeight() const { return height_; }
  void SetHeight(float height);
  ShapeAxis GetDirection() const { return direction_; }
  void SetDirection(ShapeAxis axis);
  void VisitFields(FieldVisitor& v) override;
  bool BuildShape(const glm::vec3& scale, physics_detail::BuiltShape& out) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  ShapeAxis direction_ = ShapeAxis::Y;
};

class CylinderCollider final : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  float GetHeight() const { return height_; }
  void SetHeight(float height);
  ShapeAxis GetDirection() const { return direction_; }
  void SetDirection(ShapeAxis axis);
  void VisitFields(FieldVisitor& v) override;
  bool BuildShape(const glm::vec3& scale, physics_detail::BuiltShape& out) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  ShapeAxis direction_ = ShapeAxis::Y;
};

}  // namespace eng
