/*
 * Turns the fields of the primitive colliders into Bullet shapes and tells the PhysicsWorld when a
 * node's shapes are out of date. Setters store the value and go through ShapeChanged, which passes
 * on only while the collider is enabled; enabling and disabling rebuild the node as well.
 * BuildShape then derives a shape from the current fields and the given scale. Sizes use the
 * absolute scale and are kept above a minimum, while the centre uses the signed scale, so a
 * mirrored node moves its shape to the other side without turning it inside out.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Node.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace eng {
namespace {

using physics_detail::BuiltShape;

// Shapes thinner than this would break Bullet's distance algorithms.
constexpr float kMinExtent = 1e-4f;

// Drops the sign and raises small values to kMinExtent: -2 gives 2 and 0 gives 0.0001. NaN and
// infinity also give the minimum, so no such number reaches a Bullet shape's size.
float Extent(float v) {
  float a = std::fabs(v);
  return std::isfinite(a) ? std::max(a, kMinExtent) : kMinExtent;
}

glm::vec3 Extents(const glm::vec3& v) { return {Extent(v.x), Extent(v.y), Extent(v.z)}; }

// Box and cylinder shapes keep their outer size and shrink the core by the
// margin; the margin must stay well inside the thinnest half extent.
float MarginFor(float thinnestHalfExtent) { return std::min(0.04f, 0.2f * thinnestHalfExtent); }

// Radius across the axis and full length along it, in world units.
struct AxisSize {
  float radius;
  float length;
};

// With radius 0.5, height 2, axis Y and scale (1, 3, 2), the length is 2 * 3 = 6 and the radius
// 0.5 * max(2, 1) = 1. `axis` must be 0 to 2, since it indexes the scale.
AxisSize AxisScaled(float radius, float height, ShapeAxis axis, const glm::vec3& scale) {
  glm::vec3 s = Extents(scale);
  int a = static_cast<int>(axis);
  float along = s[a];
  // The modulo picks the two other axes: for Z (2) these are 0 and 1.
  float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  return {Extent(radius * across), Extent(height * along)};
}

}  // namespace

// ---------------------------------------------------------------- Collider

void Collider::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("center", center_);
  v.Field("isTrigger", isTrigger_);
}

void Collider::SetTrigger(bool trigger) {
  // A rebuild restarts the node's contacts, so an unchanged flag must not cause one. SetCenter and
  // the size setters do not compare and rebuild even for an equal value.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

// Searches the node at every call and keeps nothing, so the answer follows bodies being added,
// removed or disabled.
Rigidbody* Collider::GetAttachedRigidbody() const {
  if (!inPhysics_) return nullptr;
  std::vector<Rigidbody*> bodies;
  GetNode()->GetComponents(bodies);
  for (Rigidbody* rb : bodies)
    if (rb->IsInPhysics()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  // Set before the rebuild, so that the rebuild already finds this collider in physics.
  inPhysics_ = true;
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetNode()->GetWorld())) pw->RebuildNode(*GetNode());
}

void Collider::OnDisable() {
  // Cleared before the rebuild, so that the new objects are made without this collider.
  inPhysics_ = false;
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetNode()->GetWorld())) pw->RebuildNode(*GetNode());
}

void Collider::ShapeChanged() {
  // A value set while disabled is only stored; the rebuild in OnEnable picks it up.
  if (!inPhysics_) return;
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetNode()->GetWorld())) pw->RebuildNode(*GetNode());
}

// ---------------------------------------------------------------- BoxCollider

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("size", size_);
}

bool BoxCollider::BuildShape(const glm::vec3& scale, BuiltShape& out) const {
  // The minimum applies to the scale and again to the product. Size (1, 2, 0) at scale (2, 1, 1)
  // gives half extents (1, 1, 0.0001): a flat box stays valid.
  glm::vec3 half = Extents(0.5f * size_ * Extents(scale));
  float thinnest = std::min({half.x, half.y, half.z});
  auto shape = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
  // A thinnest half extent of 0.1 gives a margin of 0.02; from 0.2 upwards it stays at 0.04.
  shape->setMargin(MarginFor(thinnest));
  out.shape = std::move(shape);
  // The raw scale keeps its sign here: centre x 1 at scale x -2 lands at -2.
  out.offset = GetCenter() * scale;
  out.innerRadius = thinnest;
  out.volume = 8.0f * half.x * half.y * half.z;
  return true;
}

// ---------------------------------------------------------------- SphereCollider

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", radius_);
}

bool SphereCollider::BuildShape(const glm::vec3& scale, BuiltShape& out) const {
  glm::vec3 s = Extents(scale);
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; a sphere cannot be stretched, so it covers the
  // longest axis.
  float r = Extent(radius_ * std::max({s.x, s.y, s.z}));
  out.shape = std::make_unique<btSphereShape>(r);
  out.offset = GetCenter() * scale;
  out.innerRadius = r;
  out.volume = 4.0f / 3.0f * glm::pi<float>() * r * r * r;
  return true;
}

// ---------------------------------------------------------------- CapsuleCollider

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(ShapeAxis axis) {
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", radius_);
  v.Field("height", height_);
  v.Field("direction", direction_);
  // Data may hold a number outside the enum. It must be replaced here, because AxisScaled indexes
  // the scale with it before the switch in BuildShape could fall back to Y.
  if (v.IsReading() && (static_cast<int>(direction_) < 0 || static_cast<int>(direction_) > 2)) direction_ = ShapeAxis::Y;
}

bool CapsuleCollider::BuildShape(const glm::vec3& scale, BuiltShape& out) const {
  AxisSize size = AxisScaled(radius_, height_, direction_, scale);
  float r = size.radius;
  // Bullet wants the length between the cap centres. Radius 0.5 and length 2 leave 1; length 0.8
  // would leave -0.2, so it is held at 0 and the shape is a sphere.
  float core = std::max(0.0f, size.length - 2.0f * r);
  switch (direction_) {
    case ShapeAxis::X: out.shape = std::make_unique<btCapsuleShapeX>(r, core); break;
    case ShapeAxis::Z: out.shape = std::make_unique<btCapsuleShapeZ>(r, core); break;
    default: out.shape = std::make_unique<btCapsuleShape>(r, core); break;
  }
  out.offset = GetCenter() * scale;
  out.innerRadius = r;
  // Cylinder part plus the two caps as one sphere, with pi * r * r factored out.
  out.volume = glm::pi<float>() * r * r * (core + 4.0f / 3.0f * r);
  return true;
}

// ---------------------------------------------------------------- CylinderCollider

void CylinderCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CylinderCollider::SetDirection(ShapeAxis axis) {
  direction_ = axis;
  ShapeChanged();
}

void CylinderCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", radius_);
  v.Field("height", height_);
  v.Field("direction", direction_);
  // The same guard as the capsule's, for the same indexing in AxisScaled.
  if (v.IsReading() && (static_cast<int>(direction_) < 0 || static_cast<int>(direction_) > 2)) direction_ = ShapeAxis::Y;
}

bool CylinderCollider::BuildShape(const glm::vec3& scale, BuiltShape& out) const {
  AxisSize size = AxisScaled(radius_, height_, direction_, scale);
  float r = size.radius;
  float half = 0.5f * size.length;
  std::unique_ptr<btCylinderShape> shape;
  switch (direction_) {
    // Bullet takes half extents per axis: half the length goes on the chosen axis and the radius
    // on the two others.
    case ShapeAxis::X: shape = std::make_unique<btCylinderShapeX>(btVector3(half, r, r)); break;
    case ShapeAxis::Z: shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half)); break;
    default: shape = std::make_unique<btCylinderShape>(btVector3(r, half, r)); break;
  }
  // A disc may be thinner along its axis than across it: radius 1 and length 0.1 give half 0.05
  // and a margin of 0.01.
  shape->setMargin(MarginFor(std::min(r, half)));
  out.shape = std::move(shape);
  out.offset = GetCenter() * scale;
  out.innerRadius = std::min(r, half);
  out.volume = glm::pi<float>() * r * r * 2.0f * half;
  return true;
}

}  // namespace eng
