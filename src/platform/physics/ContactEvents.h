#pragma once
// Contact events: what a component receives when its node's colliders touch
// others.
//
// After each fixed step the PhysicsWorld compares the touching pairs with those of
// the step before and sends, to every enabled component of both nodes that
// implements the handler interface:
//   enter  the first step a pair touches,
//   stay   every later step while it still touches and one side is awake (a
//          sleeping body resting on a static one, or on another sleeping body,
//          sends no stays until it wakes),
//   exit   the first step it no longer touches.
// A pair touches when Bullet keeps at least one contact point for it (within
// Bullet's contact threshold of a few hundredths of a unit). A pair where either
// collider is a trigger raises trigger events only, and only a pair with a moving
// side (a Rigidbody or a collider moving with one) raises events at all; solid
// kinematic/static pairs raise none.
//
// Events are collected before any handler runs and delivered through checked
// handles, so a handler may destroy nodes, add or remove colliders and bodies, or
// change tags and layers. A node whose destruction was requested, or that is
// inactive, receives nothing more; a component destroyed or disabled before its
// turn is skipped; an event whose other side no longer exists (destroyed at once)
// is not delivered further. When a collider is disabled or destroyed its pairs end without
// exit events.
//
// Implement the interfaces on a component:
//   class Bottle : public eng::Component, public eng::CollisionHandler {
//     void OnCollisionEnter(const eng::Collision& c) override { ... }
//   };
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"

namespace eng {

class Collider;
class Node;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points from the other collider towards the receiving one.
  glm::vec3 normal{0.0f};
  // Negative when the shapes overlap.
  float separation = 0.0f;
  Handle<Collider> thisCollider;
  Handle<Collider> otherCollider;
};

// One collision event as the receiving node sees it.
struct Collision {
  Handle<Node> node;            // the other node
  Handle<Collider> collider;    // the other collider (of the first contact point)
  Handle<Rigidbody> rigidbody;  // the other node's body; empty for a static collider
  Handle<Collider> thisCollider;
  std::string tag;  // the other node's tag when the step ended
  int layer = 0;    // the other node's layer when the step ended
  // The other body's velocity minus this body's, both as they were before the
  // step (a static collider counts as still): the speed of the impact on enter.
  glm::vec3 relativeVelocity{0.0f};
  // Empty on exit.
  std::vector<ContactPoint> contacts;
};

class CollisionHandler {
 public:
  virtual ~CollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

// `other` is the other pair member: the trigger when the receiver entered one,
// the entering collider when the receiver is the trigger.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace eng
