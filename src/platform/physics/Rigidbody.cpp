/*
 * Connects a node's Rigidbody component to the Bullet body that PhysicsWorld keeps for it. The
 * component stores settings and a slot and serial pair, and Body() turns that pair into a Bullet
 * pointer on each call. Changes of mass, kinematic state or gravity rebuild the node in the
 * physics world, while velocities and forces go straight to the live body and wake it. BodyAccess
 * gives physics code a way to the private velocities, the pending angular acceleration and the
 * record.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace physics_detail {
// These return references, so a caller can change or clear the stored values as well as read them.
glm::vec3& BodyAccess::Velocity(Rigidbody& rb) { return rb.velocity_; }
glm::vec3& BodyAccess::AngularVelocity(Rigidbody& rb) { return rb.angularVelocity_; }
glm::vec3& BodyAccess::PendingAngularAcceleration(Rigidbody& rb) { return rb.pendingAngularAcceleration_; }
// Slot and serial are set together because Body() looks up by both; a serial of 0 marks the
// component as having no body.
void BodyAccess::SetRecord(Rigidbody& rb, std::uint32_t slot, std::uint64_t serial) {
  rb.bodySlot_ = slot;
  rb.bodySerial_ = serial;
}
}  // namespace physics_detail

namespace {
constexpr float kMinMass = 1e-4f;

// NaN and infinity are tested first, since std::max gives no useful order for NaN. They become 1,
// while a mass of -5 becomes 1e-4, so later divisions by mass stay finite.
float CleanMass(float m) { return std::isfinite(m) ? std::max(m, kMinMass) : 1.0f; }
float CleanDrag(float d) { return std::isfinite(d) ? std::max(d, 0.0f) : 0.0f; }
}  // namespace

void Rigidbody::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("mass", mass_);
  v.Field("isKinematic", isKinematic_);
  v.Field("useGravity", useGravity_);
  v.Field("drag", drag_);
  v.Field("angularDrag", angularDrag_);
  // Reading writes the fields directly and bypasses the setters, so the same limits are applied
  // here.
  if (v.IsReading()) {
    mass_ = CleanMass(mass_);
    drag_ = CleanDrag(drag_);
    angularDrag_ = CleanDrag(angularDrag_);
  }
}

// Returns null without a record or a physics world. Callers use the pointer at once and don't keep
// it, because a rebuild may replace the body.
btRigidBody* Rigidbody::Body() const {
  if (bodySerial_ == 0) return nullptr;
  PhysicsWorld* pw = PhysicsWorld::Of(GetNode()->GetWorld());
  return pw ? pw->FindBody(bodySlot_, bodySerial_) : nullptr;
}

void Rigidbody::Rebuild() {
  if (!inPhysics_) return;
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetNode()->GetWorld())) pw->RebuildNode(*GetNode());
}

void Rigidbody::OnEnable() {
  inPhysics_ = true;
  Rebuild();
}

void Rigidbody::OnDisable() {
  // Rebuild() returns early once this flag is false, so the world is called directly below to take
  // the change in.
  inPhysics_ = false;
  if (PhysicsWorld* pw = PhysicsWorld::Of(GetNode()->GetWorld())) pw->RebuildNode(*GetNode());
}

void Rigidbody::SetMass(float mass) {
  mass_ = CleanMass(mass);
  Rebuild();
}

void Rigidbody::SetKinematic(bool kinematic) {
  // An unchanged value returns here and spares the node a rebuild.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Rebuild();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  Rebuild();
}

// Drag is only stored; unlike mass, it needs no rebuild.
void Rigidbody::SetDrag(float drag) { drag_ = CleanDrag(drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = CleanDrag(drag); }

glm::vec3 Rigidbody::GetVelocity() const {
  if (btRigidBody* b = Body()) return ToGlm(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // Stored even when a body exists. A kinematic body is not given the value, as its motion follows
  // the node.
  velocity_ = v;
  if (btRigidBody* b = Body(); b && !isKinematic_) {
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
  }
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
  if (btRigidBody* b = Body()) return ToGlm(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* b = Body(); b && !isKinematic_) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  }
}

glm::vec3 Rigidbody::GetWorldCenterOfMass() const {
  if (btRigidBody* b = Body()) return ToGlm(b->getCenterOfMassPosition());
  return GetNode()->GetPosition();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of 3 on
    // a mass of 2 is a force of 6 and still gives 3.
    case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Turning resistance depends on the axis, so multiplying by mass would not cancel it. The
    // request is summed in world space instead, and several calls before a step add up.
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
  AddForce(GetNode()->TransformDirection(force), mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
  AddTorque(GetNode()->TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  btVector3 f = ToBt(force);
  // Bullet wants the point as an offset from the centre of mass, in world axes. A zero offset
  // gives no torque.
  btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * mass_, rel); break;
  }
  b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Body();
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  // The true argument forces activation even for a static or kinematic body.
  if (btRigidBody* b = Body()) b->activate(true);
}

}  // namespace eng
