/*
 * Gives the physics tests a shared stage: a fixture that owns a world and its physics, helpers
 * that build box and sphere nodes, and a component that writes down contact events. A test makes
 * nodes, attaches recorders to those it wants to watch, advances time with Frames, then reads the
 * logs. The free helpers take the World as an argument, so tests that manage their own world can
 * use them too, while the fixture's versions pass its own.
 */
#pragma once
// A World with a PhysicsWorld stepped at 0.02 s per fixed step, and helpers to
// make bodies.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace eng::testing {

enum class Body { Static, Dynamic, Kinematic };

// Records every contact event it receives as "enter:<other node>" etc. (and as
// "<label>/enter:<other>" in `journal`, which outlives the recorder), and runs
// optional hooks.
class Recorder : public Component, public CollisionHandler, public TriggerHandler {
 public:
  std::vector<std::string> log;
  // Not owned. Recorders that share one journal show the order of events across nodes.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::vector<Collision> collisions;  // enter and stay, in order
  std::function<void(Recorder&, const Collision&)> onCollisionEnter;
  std::function<void(Recorder&, Collider&)> onTriggerEnter;

  int Count(const std::string& entry) const {
    int n = 0;
    for (auto& e : log) n += e == entry;
    return n;
  }
  void OnCollisionEnter(const Collision& c) override {
    Add("enter", c.node);
    collisions.push_back(c);
    // The hook runs last, when the event is already logged, so a hook that destroys this node
    // still leaves its entry in the journal.
    if (onCollisionEnter) onCollisionEnter(*this, c);
  }
  void OnCollisionStay(const Collision& c) override {
    Add("stay", c.node);
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { Add("exit", c.node); }
  void OnTriggerEnter(Collider& other) override {
    Add("trigger-enter", other.GetNode());
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override { Add("trigger-stay", other.GetNode()); }
  void OnTriggerExit(Collider& other) override { Add("trigger-exit", other.GetNode()); }

 private:
  void Add(const char* what, const Handle<Node>& other) {
    // An empty handle is logged as "?", so the event still gets an entry.
    log.push_back(std::string(what) + ":" + (other ? other->GetName() : std::string("?")));
    if (journal) journal->push_back(label + "/" + log.back());
  }
};

inline Rigidbody* AddBody(Node* n, Body body) {
  // Static means a collider with no Rigidbody at all, so the caller gets null here.
  if (body == Body::Static) return nullptr;
  auto* rb = n->AddComponent<Rigidbody>();
  rb->SetKinematic(body == Body::Kinematic);
  return rb;
}

inline Node* MakeBox(World& world, const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                     Body body = Body::Static) {
  Node* n = world.CreateNode(name);
  n->SetPosition(pos);
  n->AddComponent<BoxCollider>()->SetSize(size);
  AddBody(n, body);
  return n;
}

inline Node* MakeSphere(World& world, const std::string& name, const glm::vec3& pos, float radius,
                        Body body = Body::Static) {
  Node* n = world.CreateNode(name);
  n->SetPosition(pos);
  n->AddComponent<SphereCollider>()->SetRadius(radius);
  AddBody(n, body);
  return n;
}

inline std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.node ? h.node->GetName() : "?");
  return out;
}

// Bases are built before members and destroyed after them, so FreshServices spans the whole life
// of world and physics.
class PhysicsTest : public ::testing::Test, private FreshServices {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() { RegisterPhysicsComponents(); }

  // Frames that each hold `stepsPerFrame` fixed steps of 0.02 s.
  void Frames(int n) {
    // Makes one world step per frame; with stepsPerFrame at 3 it advances 0.06 s.
    for (int i = 0; i < n; ++i) world.Step(kStep * static_cast<float>(stepsPerFrame));
  }

  Node* MakeBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size, Body body = Body::Static) {
    // The qualifier is needed because the member of the same name hides the free function.
    return testing::MakeBox(world, name, pos, size, body);
  }
  Node* MakeSphere(const std::string& name, const glm::vec3& pos, float radius, Body body = Body::Static) {
    return testing::MakeSphere(world, name, pos, radius, body);
  }
  // A 20 x 1 x 20 floor whose top is at y = 0.
  Node* MakeFloor() { return MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20}); }

  World world;
  // Must stay declared after world, which it is built from; it is then also destroyed before it.
  PhysicsWorld physics{world};
  int stepsPerFrame = 1;
};

}  // namespace eng::testing
