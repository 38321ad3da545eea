#pragma once
// Components: behaviour attached to a node.
//
// Lifecycle, driven by the World:
//   Awake      once, when the component first exists on a node that is active in
//              the hierarchy (at AddComponent, or when the node is first activated)
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update (in the frame's start slot)
//   Update / LateUpdate / FixedUpdate   every frame / every fixed step, while enabled and active
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when it is destroyed at the end of the frame
//
// A component is owned by its node. Keep others as Handle<T>. Components are
// created by Node::AddComponent<T>() (or by type name from data); the type must be
// default-constructible. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {

class Node;
class World;

class Component : public Object {
 public:
  ~Component() override;

  Node* GetNode() const { return node_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }
  std::string_view TypeName() const;

  // The stored fields of this component (see Fields.h). Call the base first.
  virtual void VisitFields(FieldVisitor& v);

  // A named message sent by World::BroadcastMessage / Node::SendMessage.
  // Return true when handled.
  virtual bool OnMessage(std::string_view message);

  // Routines owned by this component: they stop when it is destroyed or its node
  // leaves the active hierarchy. Returns 0 when the routine could not start.
  RoutineId StartRoutine(Routine routine);
  bool StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool registered_ = false;    // in the world's component list
  bool startQueued_ = false;
  std::size_t registryIndex_ = 0;  // slot in the world's component list
};

}  // namespace eng
