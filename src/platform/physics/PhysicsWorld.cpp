/*
 * Turns the physics components of each node into Bullet rigid bodies and keeps those bodies at
 * their nodes' poses. Build is the centre: it frees whatever the node had, gathers the enabled
 * colliders and the first Rigidbody, and makes one static object per collider, or one body for the
 * solid colliders plus a follower for each trigger or concave mesh. Each object has a Record,
 * reachable by slot, by node id and through the dense live list that Sync walks. Sync compares
 * transform versions, then moves, rebuilds or frees objects. Components hold only a slot and
 * serial, which FindBody resolves, so they never keep a pointer to a freed body.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"

// The physics world's objects: building and freeing a node's Bullet objects and
// keeping them at their nodes' poses. Stepping, contact events and queries have
// sources of their own (see PhysicsWorldImpl.h).

namespace eng {

namespace {

// Maps each World to its one registered PhysicsWorld. The pointers are not owned: the constructor
// enters itself and the destructor takes itself out.
std::unordered_map<const World*, PhysicsWorld*>& Registry() {
  static std::unordered_map<const World*, PhysicsWorld*> registry;
  return registry;
}

// Never reused, also across physics worlds, so a reference a component kept from
// an earlier object can never find a later one.
std::uint64_t g_nextSerial = 1;

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&NearCallback);
  dynamics.setGravity(ToBt(o.settings_.gravity));
  // Zero or negative settings still give one solver iteration.
  dynamics.getSolverInfo().m_numIterations = std::max(1, o.settings_.solverIterations);
  dynamics.restingIterations = o.settings_.restingSolverIterations;
  // Static objects get their bounds updated when they move (Place), not every step.
  dynamics.setForceUpdateAllAabbs(false);
}

// Velocities go back to the Rigidbody components first, and each object leaves the Bullet world
// while it still exists, because the records that own the objects are destroyed only after this
// body has run.
PhysicsWorld::Impl::~Impl() {
  for (Live& l : live) {
    ReleaseBody(*l.record);
    dynamics.removeRigidBody(l.record->object.get());
  }
}

// Takes the most recently freed slot, or grows the table. Records live on the heap, so the
// pointers kept in live, byNode and pairs stay valid when the slot vector reallocates. The live
// entry's version of 0 is a placeholder until Add stores the real one.
Record& PhysicsWorld::Impl::NewRecord(Node& node) {
  std::uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot] = std::make_unique<Record>();
  Record& r = *slots[slot];
  r.serial = g_nextSerial++;
  r.slot = slot;
  r.liveIndex = live.size();
  r.node = Handle<Node>(&node);
  r.nodeId = node.GetInstanceId();
  live.push_back({&r, r.node, 0});
  byNode[r.nodeId].push_back(&r);
  return r;
}

// Hands the simulated velocities back to the component so that a rebuild can carry on with them:
// AddBody reads them again. Followers also refer to the Rigidbody but are not its object, so
// freeing one must leave the component's record alone.
void PhysicsWorld::Impl::ReleaseBody(Record& r) {
  Rigidbody* rb = r.rigidbody.Get();
  if (!rb || r.kind == Kind::Follower) return;
  if (r.kind == Kind::Dynamic) {
    BodyAccess::Velocity(*rb) = ToGlm(r.object->getLinearVelocity());
    BodyAccess::AngularVelocity(*rb) = ToGlm(r.object->getAngularVelocity());
  }
  BodyAccess::SetRecord(*rb, 0, 0);
}

// Expects the record to be out of byNode already, as FreeNodeRecords ensures. Contact pairs with
// this record are erased here, so CollectContacts makes no Exit event for them; otherwise they
// would keep a dangling pointer.
void PhysicsWorld::Impl::FreeRecord(Record& r) {
  if (r.pairCount > 0) {
    for (auto it = pairs.begin(); it != pairs.end();) {
      // Only the partner's count needs lowering, since this record is about to go.
      if (it->second.a == &r || it->second.b == &r) {
        (it->second.a == &r ? it->second.b : it->second.a)->pairCount--;
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
  }
  ReleaseBody(r);
  dynamics.removeRigidBody(r.object.get());
  // Swap-remove keeps live dense: with five entries, freeing index 1 moves entry 4 into place 1
  // and corrects its record's liveIndex. The last entry is simply popped, which avoids moving it
  // onto itself.
  if (r.liveIndex + 1 != live.size()) {
    live[r.liveIndex] = std::move(live.back());
    live[r.liveIndex].record->liveIndex = r.liveIndex;
  }
  live.pop_back();
  std::uint32_t slot = r.slot;
  slots[slot].reset();
  freeSlots.push_back(slot);
}

// Works by id, so it also serves nodes that no longer exist. An unknown id is ignored, which makes
// repeated calls harmless.
void PhysicsWorld::Impl::FreeNodeRecords(InstanceId id) {
  auto it = byNode.find(id);
  if (it == byNode.end()) return;
  std::vector<Record*> records = std::move(it->second);
  byNode.erase(it);
  for (Record* r : records) FreeRecord(*r);
}

// The offset is rotated but not scaled, because BuildShape has already been given the scale. A
// node at (5, 0, 0) turned 90 degrees about Y with offset (1, 0, 0) puts the object at (5, 0, -1).
btTransform PhysicsWorld::Impl::PoseOf(const Node& node, const glm::vec3& offset) {
  glm::quat rot = node.GetRotation();
  return btTransform(ToBt(rot), ToBt(node.GetPosition() + rot * offset));
}

// The record's kind, trigger and shapeless flags and offset must be set before this call, since
// the pose and the collision flags are taken from them.
void PhysicsWorld::Impl::Add(Record& r, btCollisionShape* shape, float mass, const btVector3& inertia, const Node& node) {
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = PoseOf(node, r.offset);
  info.m_linearDamping = 0;  // drag is applied by FixedStep
  info.m_angularDamping = 0;
  info.m_linearSleepingThreshold = owner.settings_.sleepLinearVelocity;
  info.m_angularSleepingThreshold = owner.settings_.sleepAngularVelocity;
  r.object = std::make_unique<btRigidBody>(info);
  btRigidBody* o = r.object.get();
  r.contactPose = info.m_startWorldTransform;
  r.contactRadius = shape->getAngularMotionDisc();
  // A tenth of Bullet's contact breaking threshold for this shape (relative to
  // its size, at most 0.02 units).
  r.contactTolerance = 0.1f * std::min(shape->getContactBreakingThreshold(gContactBreakingThreshold),
                                       gContactBreakingThreshold);
  r.contactsStale = true;
  o->setUserPointer(&r);
  int flags = o->getCollisionFlags();
  if (r.kind == Kind::Kinematic || r.kind == Kind::Follower) {
    // Bullet marks a body of zero mass as static, so that flag has to be swapped for the kinematic
    // one. This must happen before addRigidBody, which treats static bodies differently.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setActivationState(DISABLE_DEACTIVATION);
  }
  if (r.trigger || r.shapeless) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // Pairs are chosen by PairFilter; groups only matter to Bullet's own sweeps.
  dynamics.addRigidBody(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // The pose just used belongs to this version, so the next Sync leaves the object alone until the
  // node moves again.
  live[r.liveIndex].version = node.TransformVersion();
}

void PhysicsWorld::Impl::AddSingle(Node& node, Part part, Kind kind, Rigidbody* body, const glm::vec3& scale) {
  Record& r = NewRecord(node);
  r.kind = kind;
  r.trigger = part.collider->IsTrigger();
  r.rigidbody = Handle<Rigidbody>(body);
  r.scale = scale;
  r.offset = part.built.offset;
  // Fetched before the part is moved into the record; afterwards the local part no longer holds
  // the shape.
  btCollisionShape* shape = part.built.shape.get();
  r.parts.push_back(std::move(part));
  Add(r, shape, 0.0f, btVector3(0, 0, 0), node);
}

void PhysicsWorld::Impl::AddBody(Node& node, Rigidbody& rb, std::vector<Part> solid, const glm::vec3& scale) {
  Record& r = NewRecord(node);
  r.kind = rb.IsKinematic() ? Kind::Kinematic : Kind::Dynamic;
  r.rigidbody = Handle<Rigidbody>(&rb);
  r.scale = scale;
  btCollisionShape* shape = nullptr;
  float inner = INFINITY;
  // A Rigidbody without solid colliders still gets an object, so it can move and have velocity. It
  // touches nothing: PairWanted refuses shapeless records.
  if (solid.empty()) {
    r.shapeless = true;
    r.emptyShape = std::make_unique<btEmptyShape>();
    shape = r.emptyShape.get();
  } else {
    float volume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (const Part& p : solid) {
      volume += p.built.volume;
      weighted += p.built.offset * p.built.volume;
      inner = std::min(inner, p.built.innerRadius);
    }
    // Centre of mass weighted by volume. Volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3, so the
    // children sit at -3 and +1 in the compound. Storing 3 as the record's offset brings them back
    // to their places on the node.
    glm::vec3 com = volume > 0.0f ? weighted / volume : solid[0].built.offset;
    if (solid.size() == 1) {
      com = solid[0].built.offset;
      shape = solid[0].built.shape.get();
    } else {
      r.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solid.size()));
      for (const Part& p : solid) {
        btTransform t = btTransform::getIdentity();
        t.setOrigin(ToBt(p.built.offset - com));
        // The compound does not own its children; the parts moved into the record below keep them
        // alive.
        r.compound->addChildShape(t, p.built.shape.get());
      }
      shape = r.compound.get();
    }
    r.offset = com;
  }
  r.parts = std::move(solid);
  float mass = r.kind == Kind::Dynamic ? rb.GetMass() : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) {
    // An empty shape cannot compute an inertia, so a plain one stands in: mass 2 gives 0.2 on each
    // axis. Zero would stop the body from turning under torque.
    if (r.shapeless)
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  Add(r, shape, mass, inertia, node);
  btRigidBody* o = r.object.get();
  if (r.kind == Kind::Dynamic) {
    // Continuous collision starts once a step moves the body further than its smallest part's
    // inner radius. An inner radius of 0.5 gives a threshold of 0.5 and a swept sphere of 0.45.
    // Without solid parts the value is still infinite and this is skipped.
    if (std::isfinite(inner) && inner > 0.0f) {
      o->setCcdMotionThreshold(inner);
      o->setCcdSweptSphereRadius(0.9f * inner);
    }
    o->setLinearVelocity(ToBt(BodyAccess::Velocity(rb)));
    o->setAngularVelocity(ToBt(BodyAccess::AngularVelocity(rb)));
    // Has to follow Add, because addRigidBody gives the body the world's gravity. The flag keeps
    // later world gravity changes away from it, and the zero clears what it was given.
    if (!rb.UsesGravity()) {
      o->setFlags(o->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      o->setGravity(btVector3(0, 0, 0));
    }
  }
  BodyAccess::SetRecord(rb, r.slot, r.serial);
}

// Also the way to remove a node from physics: the old objects are freed before the early returns,
// so an inactive or doomed node ends up with none. Freeing first also saves the velocities that
// AddBody restores. Further Rigidbodies on the node are ignored, and a collider whose BuildShape
// fails is skipped.
void PhysicsWorld::Impl::Build(Node& node) {
  FreeNodeRecords(node.GetInstanceId());
  if (node.IsDestroyRequested() || !node.IsActiveInHierarchy()) return;
  Rigidbody* rb = nullptr;
  std::vector<Collider*> colliders;
  for (const auto& c : node.Components()) {
    if (c->IsDestroyRequested() || !c->IsEnabled()) continue;
    if (auto* body = dynamic_cast<Rigidbody*>(c.get())) {
      if (body->IsInPhysics() && !rb) rb = body;
    } else if (auto* col = dynamic_cast<Collider*>(c.get())) {
      if (col->IsInPhysics()) colliders.push_back(col);
    }
  }
  if (!rb && colliders.empty()) return;
  glm::vec3 scale = node.GetLossyScale();
  std::vector<Part> solid;
  for (Collider* col : colliders) {
    Part part;
    part.collider = Handle<Collider>(col);
    if (!col->BuildShape(scale, part.built)) continue;
    if (!rb) {
      AddSingle(node, std::move(part), Kind::Static, nullptr, scale);
    } else if (col->IsTrigger() || part.built.concave) {
      if (part.built.concave && !col->IsTrigger() && !rb->IsKinematic())
        LogWarning("MeshCollider on '" + node.GetPath() +
                   "': a concave mesh cannot shape a dynamic Rigidbody; it moves with the body without "
                   "pushing it (set 'convex')");
      AddSingle(node, std::move(part), Kind::Follower, rb, scale);
    } else {
      solid.push_back(std::move(part));
    }
  }
  if (rb) AddBody(node, *rb, std::move(solid), scale);
}

void PhysicsWorld::Impl::Place(Record& r, const Node& node) {
  btTransform t = PoseOf(node, r.offset);
  btRigidBody* o = r.object.get();
  o->setWorldTransform(t);
  // Kinematic objects keep their previous pose as the interpolation pose: the
  // step turns the move into the velocity they push with.
  if (r.kind == Kind::Static || r.kind == Kind::Dynamic) o->setInterpolationWorldTransform(t);
  // A sleeping body moved by code would otherwise hang at its new place.
  if (r.kind == Kind::Dynamic) o->activate(true);
  // Needed because the step does not refresh the bounds of inactive objects. The stale mark below
  // makes NearCallback run the full narrowphase instead of reusing old contact points.
  dynamics.updateSingleAabb(o);
  r.contactPose = t;
  r.contactsStale = true;
  live[r.liveIndex].version = node.TransformVersion();
}

// Scale is built into the shapes, so a change needs a rebuild rather than a Place. The tolerance
// grows with size: a scale of (2, 2, 2) allows about 3.5e-5 per axis, and small scales allow 1e-5.
bool PhysicsWorld::Impl::ScaleChanged(const Record& r, const Node& node) {
  glm::vec3 s = node.GetLossyScale();
  glm::vec3 d = glm::abs(s - r.scale);
  float tol = 1e-5f * std::max(1.0f, glm::length(r.scale));
  return d.x > tol || d.y > tol || d.z > tol;
}

// An empty Rigidbody handle means the object never had a body; a handle that is set but finds
// nothing means the body is gone.
bool PhysicsWorld::Impl::PartsGone(const Record& r) {
  if (!r.rigidbody.IsEmpty()) {
    const Rigidbody* rb = r.rigidbody.Get();
    if (!rb || rb->IsDestroyRequested()) return true;
  }
  for (const Part& p : r.parts) {
    const Collider* c = p.collider.Get();
    if (!c || c->IsDestroyRequested()) return true;
  }
  return false;
}

// A partial sync only follows transforms. A full one also looks at unmoved nodes, to catch
// requested destruction and components that have disappeared.
void PhysicsWorld::Impl::Sync(bool full) {
  // Queries sync before each call; most of them follow no movement at all.
  if (!full && Node::AnyTransformVersion() == syncedVersion) return;
  std::vector<Handle<Node>> rebuild;
  std::vector<InstanceId> orphans;
  // Nothing in the loop adds or frees records (rebuilds come after it).
  for (std::size_t i = 0, count = live.size(); i < count; ++i) {
    const Node* n = live[i].node.Get();
    if (n && !full && n->TransformVersion() == live[i].version) continue;
    Record& r = *live[i].record;
    if (!n) {
      orphans.push_back(r.nodeId);
      continue;
    }
    if (full && (n->IsDestroyRequested() || PartsGone(r))) {
      rebuild.emplace_back(const_cast<Node*>(n));
      continue;
    }
    if (n->TransformVersion() == live[i].version) continue;
    if (ScaleChanged(r, *n)) {
      rebuild.emplace_back(const_cast<Node*>(n));
      continue;
    }
    Place(r, *n);
  }
  for (InstanceId id : orphans) FreeNodeRecords(id);
  // A node is listed once for each of its records. If the first Build leaves it without objects,
  // the byNode check skips the repeats.
  for (auto& h : rebuild)
    if (Node* n = h.Get(); n && byNode.count(n->GetInstanceId())) Build(*n);
  syncedVersion = Node::AnyTransformVersion();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world, const PhysicsSettings& settings) : world_(world), settings_(settings) {
  impl_ = std::make_unique<Impl>(*this);
  auto [it, inserted] = Registry().try_emplace(&world, this);
  if (!inserted) {
    LogError("PhysicsWorld: this World already has one; the new one stays empty and is not stepped");
    return;
  }
  world.AddSystem(this);
  // Components enabled before this world existed.
  std::vector<Node*> nodes;
  for (Scene* scene : world.AllScenes())
    for (Node* root : scene->GetRootNodes()) {
      std::vector<Component*> comps;
      root->GetComponentsInChildren(comps);
      for (Component* c : comps) {
        bool physics = (dynamic_cast<Collider*>(c) && static_cast<Collider*>(c)->IsInPhysics()) ||
                       (dynamic_cast<Rigidbody*>(c) && static_cast<Rigidbody*>(c)->IsInPhysics());
        // Skips repeats when a node's components come in a row. Build covers the whole node, so
        // one call is enough.
        if (physics && (nodes.empty() || nodes.back() != c->GetNode())) nodes.push_back(c->GetNode());
      }
    }
  for (Node* n : nodes) impl_->Build(*n);
}

PhysicsWorld::~PhysicsWorld() {
  auto it = Registry().find(&world_);
  // A second PhysicsWorld for the same World was never registered, so it must not remove the first
  // one's entry.
  if (it != Registry().end() && it->second == this) {
    Registry().erase(it);
    world_.RemoveSystem(this);
  }
  impl_.reset();
}

PhysicsWorld* PhysicsWorld::Of(const World* world) {
  if (!world) return nullptr;
  auto it = Registry().find(world);
  return it == Registry().end() ? nullptr : it->second;
}

PhysicsWorld* PhysicsWorld::Current() { return Of(World::Current()); }

// Sets or clears both directions, so PairFilter gets the same answer whichever object comes first.
// Turning off 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5. Only the low five bits of a
// layer count: 33 means 1.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  auto& masks = impl_->filter.layerMasks;
  const auto la = static_cast<std::size_t>(a & 31), lb = static_cast<std::size_t>(b & 31);
  if (collide) {
    masks[la] |= 1u << lb;
    masks[lb] |= 1u << la;
  } else {
    masks[la] &= ~(1u << lb);
    masks[lb] &= ~(1u << la);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (impl_->filter.layerMasks[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  settings_.gravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  for (Impl::Live& l : impl_->live)
    if (l.record->kind == Kind::Dynamic) l.record->object->activate(true);
}

// The stored settings serve bodies added later through Add; the loop updates the dynamic ones
// already here.
void PhysicsWorld::SetSleepThresholds(float linearVelocity, float angularVelocity) {
  settings_.sleepLinearVelocity = linearVelocity;
  settings_.sleepAngularVelocity = angularVelocity;
  for (Impl::Live& l : impl_->live)
    if (l.record->kind == Kind::Dynamic) l.record->object->setSleepingThresholds(linearVelocity, angularVelocity);
}

void PhysicsWorld::RebuildNode(Node& node) {
  if (Of(&world_) != this) return;
  impl_->Build(node);
}

// A slot can be reused, so the serial must match too. Serials start at 1, so the 0, 0 that
// ReleaseBody writes finds nothing. Static objects and followers are never returned, as neither is
// a Rigidbody's own object.
btRigidBody* PhysicsWorld::FindBody(std::uint32_t slot, std::uint64_t serial) const {
  if (slot >= impl_->slots.size()) return nullptr;
  const Record* r = impl_->slots[slot].get();
  if (!r || r->serial != serial || r->kind == Kind::Follower || r->kind == Kind::Static) return nullptr;
  return r->object.get();
}

std::size_t PhysicsWorld::ObjectCount() const {
  return static_cast<std::size_t>(impl_->dynamics.getNumCollisionObjects());
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace eng
