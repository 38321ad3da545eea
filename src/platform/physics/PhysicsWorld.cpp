#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

using physics_detail::BodyAccess;
using physics_detail::BuiltShape;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

std::unordered_map<const World*, PhysicsWorld*>& Registry() {
  static std::unordered_map<const World*, PhysicsWorld*> registry;
  return registry;
}

// Never reused, also across physics worlds, so a reference a component kept from
// an earlier object can never find a later one.
std::uint64_t g_nextSerial = 1;

// Sphere sweeps count shapes this close to the sphere as touched.
constexpr float kTouchSlop = 1e-4f;

// Static: a collider without a Rigidbody. Dynamic / Kinematic: a Rigidbody with
// the node's solid colliders. Follower: a trigger or concave collider moving with
// its node's Rigidbody.
enum class Kind : std::uint8_t { Static, Dynamic, Kinematic, Follower };

struct Part {
  Handle<Collider> collider;
  BuiltShape built;
};

// One Bullet collision object and what it stands for.
struct Record {
  std::uint64_t serial = 0;
  std::uint32_t slot = 0;
  std::size_t liveIndex = 0;
  Kind kind = Kind::Static;
  bool trigger = false;
  bool shapeless = false;  // a Rigidbody without solid colliders
  InstanceId nodeId = 0;
  Handle<Node> node;
  Handle<Rigidbody> rigidbody;  // the node's body (Dynamic, Kinematic, Follower)
  std::vector<Part> parts;      // compound child index = part index
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> emptyShape;
  std::unique_ptr<btRigidBody> object;
  glm::vec3 offset{0.0f};  // object origin in the node's frame, world units
  glm::vec3 scale{1.0f};   // node scale the shapes were built for
  bool activeBeforeStep = false;
  // The pose at which this object's pairs last ran the narrowphase, how far any
  // point of it may move from there before they run it again, and whether they
  // run it in the coming step.
  btTransform contactPose = btTransform::getIdentity();
  float contactRadius = 0.0f;
  float contactTolerance = 0.0f;
  bool contactsStale = true;
  int islandIndex = 0;  // scratch of SplitSolveWorld
  glm::vec3 velocity{0.0f};  // for contact events, see Collision::relativeVelocity
  int pairCount = 0;
  // The node's components in order, with their handler interfaces (null when
  // they have none): checked against the node's list before use, so that a
  // step does not look for handlers with dynamic_cast in every event.
  struct HandlerEntry {
    InstanceId id;
    CollisionHandler* collision;
    TriggerHandler* trigger;
  };
  std::vector<HandlerEntry> handlers;
  std::uint64_t handlerStamp = 0;
  bool collisionHandlers = false;
  bool triggerHandlers = false;

  bool Moving() const { return kind != Kind::Static; }
  bool Awake() const { return kind == Kind::Dynamic ? object->isActive() : kind != Kind::Static; }
  Handle<Collider> ColliderAt(int child) const {
    if (parts.empty()) return {};
    if (parts.size() == 1 || child < 0 || child >= static_cast<int>(parts.size())) return parts[0].collider;
    return parts[static_cast<std::size_t>(child)].collider;
  }
};

Record* RecordOf(const btCollisionObject* o) { return o ? static_cast<Record*>(o->getUserPointer()) : nullptr; }

// Which pairs Bullet should track at all (and which raise events).
bool PairWanted(const Record& a, const Record& b) {
  if (a.nodeId == b.nodeId || a.shapeless || b.shapeless) return false;
  if (!a.Moving() && !b.Moving()) return false;
  if (a.kind != Kind::Dynamic && b.kind != Kind::Dynamic && !a.trigger && !b.trigger) return false;
  return true;
}

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Record* a = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Record* b = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return PairWanted(*a, *b);
  }
};

// The narrowphase is half of a step for a heap of hulls (GJK), and for bodies
// that rest but are awake it repeats the last step's answer: they move microns
// per step. Two shortcuts, both taken before Bullet's own near callback:
// - A pair whose objects have both stayed within a tenth of the contact
//   breaking threshold of where its narrowphase last ran keeps its contact
//   points: they are refreshed against the current poses (depths updated,
//   points that slid or parted dropped), as the narrowphase does with its own.
// - Bullet's broadphase keeps a pair while the pair's tree leaves overlap, and
//   the leaves are the bounds fattened by 0.05 units: for small chunks lying
//   side by side most such pairs are not within contact distance. The exact
//   bounds (which include the contact threshold and the motion of the step)
//   decide; a pair whose bounds came apart drops its contact points, as the
//   narrowphase would have.
btManifoldArray& ManifoldScratch() {
  static btManifoldArray manifolds;  // main thread only, like the world
  manifolds.resize(0);
  return manifolds;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (pair.m_algorithm) {
    const Record* a = RecordOf(o0);
    const Record* b = RecordOf(o1);
    if (a && b && !a->contactsStale && !b->contactsStale) {
      if (!dispatcher.needsCollision(o0, o1)) return;
      btManifoldArray& manifolds = ManifoldScratch();
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) {
        btPersistentManifold* m = manifolds[i];
        if (m->getNumContacts() > 0)
          m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
      }
      return;
    }
  }
  const btBroadphaseProxy* p0 = pair.m_pProxy0;
  const btBroadphaseProxy* p1 = pair.m_pProxy1;
  if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) {
    if (pair.m_algorithm) {
      btManifoldArray& manifolds = ManifoldScratch();
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// How far any point of an object of `radius` (around its origin) can have moved
// between the two poses, at most.
float MotionBound(const btTransform& from, const btTransform& to, float radius) {
  const btMatrix3x3& p = from.getBasis();
  const btMatrix3x3& q = to.getBasis();
  float turn = 0.0f;
  for (int i = 0; i < 3; ++i) turn += (q[i] - p[i]).length2();
  return (to.getOrigin() - from.getOrigin()).length() + std::sqrt(turn) * radius;
}

struct PairKey {
  std::uint64_t lo, hi;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi); }
};

// Contact point in the lower-serial record's view.
struct RawContact {
  glm::vec3 pointA, pointB, normalOnB;  // normalOnB points from B towards A
  float separation;
  int childA, childB;
};

struct PairState {
  Record* a = nullptr;  // lower serial
  Record* b = nullptr;
  bool trigger = false;
  bool fresh = true;
  std::uint64_t stamp = 0;
  int childA = -1, childB = -1;
  std::vector<RawContact> raw;
};

enum class Phase : std::uint8_t { Enter, Stay, Exit };

struct Side {
  Handle<Node> node;
  Handle<Collider> collider;
  Handle<Rigidbody> rigidbody;
  std::string tag;
  int layer = 0;
  glm::vec3 velocity{0.0f};
  bool wants = false;
};

struct Event {
  Phase phase;
  bool trigger;
  Side a, b;
  std::vector<ContactPoint> contacts;  // a's view
};

glm::vec3 SafeNormal(const btVector3& n) {
  glm::vec3 v = ToGlm(n);
  float len = glm::length(v);
  return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// ---------------------------------------------------------------- query helpers

struct QueryFilter {
  std::uint32_t mask;
  QueryTriggers triggers;
  bool Accept(const btCollisionObject* o) const {
    const Record* r = RecordOf(o);
    if (!r || r->shapeless || (r->trigger && triggers == QueryTriggers::Ignore)) return false;
    const Node* n = r->node.Get();
    if (!n || n->IsDestroyRequested()) return false;
    return ((mask >> n->GetLayer()) & 1u) != 0;
  }
};

struct Found {
  Record* record;
  int child;
  float fraction;
  glm::vec3 point, normal;
};

int ChildIndex(const Record* r, const btCollisionWorld::LocalShapeInfo* info) {
  return (r && r->compound && info) ? info->m_triangleIndex : 0;
}

// One entry per collider, at its smallest fraction, in first-report order.
void AddFound(std::vector<Found>& found, Record* r, int child, float fraction, const glm::vec3& point,
              const glm::vec3& normal) {
  if (!r) return;
  Collider* c = r->ColliderAt(child).Get();
  for (Found& f : found)
    if (f.record == r && r->ColliderAt(f.child).Get() == c) {
      if (fraction < f.fraction) f = {r, child, fraction, point, normal};
      return;
    }
  found.push_back({r, child, fraction, point, normal});
}

struct AllRayCallback final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  std::vector<Found>* found;
  bool closestOnly = false;

  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    Record* rec = RecordOf(r.m_collisionObject);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p;
    p.setInterpolate3(from, to, r.m_hitFraction);
    if (closestOnly) {
      found->clear();
      m_closestHitFraction = r.m_hitFraction;
    }
    AddFound(*found, rec, ChildIndex(rec, r.m_localShapeInfo), r.m_hitFraction, ToGlm(p), SafeNormal(n));
    return m_closestHitFraction;
  }
};

struct AllSweepCallback final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::vector<Found>* found;

  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  // Keeps m_closestHitFraction as it is so that every hit is reported.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Record* rec = RecordOf(r.m_hitCollisionObject);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    AddFound(*found, rec, ChildIndex(rec, r.m_localShapeInfo), r.m_hitFraction, ToGlm(r.m_hitPointLocal),
             SafeNormal(n));
    return m_closestHitFraction;
  }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  glm::vec3 normal{0.0f};
  std::vector<Found>* found;

  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > kTouchSlop) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    Record* rec = RecordOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    int child = (rec && rec->compound) ? (probeFirst ? index1 : index0) : 0;
    glm::vec3 point = ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
    AddFound(*found, rec, child, 0.0f, point, normal);
    return 0;
  }
};

// ---------------------------------------------------------------- solver

// Contacts this many steps old count as resting.
constexpr int kRestingContactAge = 5;

// Bullet's world with its constraint solving split by need. Bullet solves each
// island (bodies linked by overlapping bounds) with the full iteration count;
// most of a heap's bodies, though, lie alone on the floor, and such a body with
// settled contacts converges in a few iterations when it starts from last
// step's impulses in full. Each island is split into groups of bodies that
// touch each other; a group of one body whose contacts are all with static or
// kinematic objects and at least kRestingContactAge steps old is solved with
// restingIterations and a warm-starting factor of 1, every other group as Bullet
// would. Groups share no contacts, so how they are batched does not change the
// result. Worlds with joints are solved by Bullet as they are.
class SplitSolveWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  int restingIterations = 0;

  void solveConstraints(btContactSolverInfo& info) override {
    if (restingIterations <= 0 || restingIterations >= info.m_numIterations || getNumConstraints() > 0) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    BT_PROFILE("solveConstraints");
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    islands_.world = this;
    islands_.full.info = info;
    islands_.resting.info = info;
    islands_.resting.info.m_numIterations = restingIterations;
    islands_.resting.info.m_warmstartingFactor = 1.0f;
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
    islands_.full.Solve(*this);
    islands_.resting.Solve(*this);
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

 private:
  struct Batch {
    btContactSolverInfo info;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;

    void Solve(SplitSolveWorld& w) {
      if (bodies.size() > 0)
        w.m_constraintSolver->solveGroup(&bodies[0], bodies.size(), manifolds.size() ? &manifolds[0] : nullptr,
                                         manifolds.size(), nullptr, 0, info, w.m_debugDrawer, w.getDispatcher());
      bodies.resize(0);
      manifolds.resize(0);
    }
    // Batches as Bullet does, for cache-friendly solver pools.
    void SolveIfFull(SplitSolveWorld& w) {
      if (manifolds.size() > info.m_minimumSolverBatchSize) Solve(w);
    }
  };

  struct Islands final : btSimulationIslandManager::IslandCallback {
    SplitSolveWorld* world = nullptr;
    Batch full, resting;
    std::vector<int> parent;  // union-find over the island's bodies
    std::vector<char> restingGroup;

    static bool Moves(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
    static int& Index(const btCollisionObject* o) { return RecordOf(o)->islandIndex; }
    int Find(int i) {
      while (parent[i] != i) i = parent[i] = parent[parent[i]];
      return i;
    }
    int GroupOf(const btPersistentManifold* m) {
      return Find(Index(Moves(m->getBody0()) ? m->getBody0() : m->getBody1()));
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override {
      if (islandId < 0) {  // islands not split: everything at once
        for (int i = 0; i < numBodies; ++i) full.bodies.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) full.manifolds.push_back(manifolds[i]);
        full.Solve(*world);
        return;
      }
      parent.resize(static_cast<std::size_t>(numBodies));
      for (int i = 0; i < numBodies; ++i) {
        parent[i] = i;
        Index(bodies[i]) = i;
      }
      // Manifolds without points carry no constraint; they are left out.
      for (int i = 0; i < numManifolds; ++i) {
        const btPersistentManifold* m = manifolds[i];
        if (m->getNumContacts() == 0 || !Moves(m->getBody0()) || !Moves(m->getBody1())) continue;
        int a = Find(Index(m->getBody0())), b = Find(Index(m->getBody1()));
        if (a != b) parent[a] = b;
      }
      restingGroup.assign(static_cast<std::size_t>(numBodies), 1);
      for (int i = 0; i < numBodies; ++i)
        if (Find(i) != i) restingGroup[Find(i)] = 0;
      for (int i = 0; i < numManifolds; ++i) {
        const btPersistentManifold* m = manifolds[i];
        char& group = restingGroup[GroupOf(m)];
        for (int j = 0; j < m->getNumContacts() && group; ++j)
          if (m->getContactPoint(j).getLifeTime() < kRestingContactAge) group = 0;
      }
      for (int i = 0; i < numBodies; ++i)
        (restingGroup[Find(i)] ? resting : full).bodies.push_back(bodies[i]);
      for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold* m = manifolds[i];
        if (m->getNumContacts() > 0)
          (restingGroup[GroupOf(m)] ? resting : full).manifolds.push_back(m);
      }
      full.SolveIfFull(*world);
      resting.SolveIfFull(*world);
    }
  };

  Islands islands_;
};

}  // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& o) : owner(o) {
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    dynamics.setGravity(ToBt(o.settings_.gravity));
    dynamics.getSolverInfo().m_numIterations = std::max(1, o.settings_.solverIterations);
    dynamics.restingIterations = o.settings_.restingSolverIterations;
    // Static objects get their bounds updated when they move (Place), not every step.
    dynamics.setForceUpdateAllAabbs(false);
  }
  ~Impl() {
    for (Live& l : live) {
      ReleaseBody(*l.record);
      dynamics.removeRigidBody(l.record->object.get());
    }
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  SplitSolveWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<Record>> slots;
  std::vector<std::uint32_t> freeSlots;
  // Every record, with its node and the node transform version it was placed
  // at, side by side so that the per-query sync walks memory in order.
  struct Live {
    Record* record;
    Handle<Node> node;
    std::uint64_t version;
  };
  std::vector<Live> live;
  std::uint64_t syncedVersion = 0;  // AnyTransformVersion() at the last complete sync
  std::unordered_map<InstanceId, std::vector<Record*>> byNode;
  std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
  std::vector<PairState*> touched;
  std::vector<Event> events;
  // A component to deliver an event to, with the handler interface it has.
  struct Target {
    Handle<Component> component;
    CollisionHandler* collision;
    TriggerHandler* trigger;
  };
  std::vector<Target> targetScratch;

  // --- records ---
  Record& NewRecord(Node& node) {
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

  // The Rigidbody keeps the state of its body for when it enters again.
  static void ReleaseBody(Record& r) {
    Rigidbody* rb = r.rigidbody.Get();
    if (!rb || r.kind == Kind::Follower) return;
    if (r.kind == Kind::Dynamic) {
      BodyAccess::Velocity(*rb) = ToGlm(r.object->getLinearVelocity());
      BodyAccess::AngularVelocity(*rb) = ToGlm(r.object->getAngularVelocity());
    }
    BodyAccess::SetRecord(*rb, 0, 0);
  }

  void FreeRecord(Record& r) {
    if (r.pairCount > 0) {
      for (auto it = pairs.begin(); it != pairs.end();) {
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
    if (r.liveIndex + 1 != live.size()) {
      live[r.liveIndex] = std::move(live.back());
      live[r.liveIndex].record->liveIndex = r.liveIndex;
    }
    live.pop_back();
    std::uint32_t slot = r.slot;
    slots[slot].reset();
    freeSlots.push_back(slot);
  }

  void FreeNodeRecords(InstanceId id) {
    auto it = byNode.find(id);
    if (it == byNode.end()) return;
    std::vector<Record*> records = std::move(it->second);
    byNode.erase(it);
    for (Record* r : records) FreeRecord(*r);
  }

  static btTransform PoseOf(const Node& node, const glm::vec3& offset) {
    glm::quat rot = node.GetRotation();
    return btTransform(ToBt(rot), ToBt(node.GetPosition() + rot * offset));
  }

  void Add(Record& r, btCollisionShape* shape, float mass, const btVector3& inertia, const Node& node) {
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
      flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
      o->setActivationState(DISABLE_DEACTIVATION);
    }
    if (r.trigger || r.shapeless) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Pairs are chosen by PairFilter; groups only matter to Bullet's own sweeps.
    dynamics.addRigidBody(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    live[r.liveIndex].version = node.TransformVersion();
  }

  void AddSingle(Node& node, Part part, Kind kind, Rigidbody* body, const glm::vec3& scale) {
    Record& r = NewRecord(node);
    r.kind = kind;
    r.trigger = part.collider->IsTrigger();
    r.rigidbody = Handle<Rigidbody>(body);
    r.scale = scale;
    r.offset = part.built.offset;
    btCollisionShape* shape = part.built.shape.get();
    r.parts.push_back(std::move(part));
    Add(r, shape, 0.0f, btVector3(0, 0, 0), node);
  }

  void AddBody(Node& node, Rigidbody& rb, std::vector<Part> solid, const glm::vec3& scale) {
    Record& r = NewRecord(node);
    r.kind = rb.IsKinematic() ? Kind::Kinematic : Kind::Dynamic;
    r.rigidbody = Handle<Rigidbody>(&rb);
    r.scale = scale;
    btCollisionShape* shape = nullptr;
    float inner = INFINITY;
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
      glm::vec3 com = volume > 0.0f ? weighted / volume : solid[0].built.offset;
      if (solid.size() == 1) {
        com = solid[0].built.offset;
        shape = solid[0].built.shape.get();
      } else {
        r.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solid.size()));
        for (const Part& p : solid) {
          btTransform t = btTransform::getIdentity();
          t.setOrigin(ToBt(p.built.offset - com));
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
      if (r.shapeless)
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
      else
        shape->calculateLocalInertia(mass, inertia);
    }
    Add(r, shape, mass, inertia, node);
    btRigidBody* o = r.object.get();
    if (r.kind == Kind::Dynamic) {
      if (std::isfinite(inner) && inner > 0.0f) {
        o->setCcdMotionThreshold(inner);
        o->setCcdSweptSphereRadius(0.9f * inner);
      }
      o->setLinearVelocity(ToBt(BodyAccess::Velocity(rb)));
      o->setAngularVelocity(ToBt(BodyAccess::AngularVelocity(rb)));
      if (!rb.UsesGravity()) {
        o->setFlags(o->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o->setGravity(btVector3(0, 0, 0));
      }
    }
    BodyAccess::SetRecord(rb, r.slot, r.serial);
  }

  void Build(Node& node) {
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

  // --- transforms ---
  void Place(Record& r, const Node& node) {
    btTransform t = PoseOf(node, r.offset);
    btRigidBody* o = r.object.get();
    o->setWorldTransform(t);
    // Kinematic objects keep their previous pose as the interpolation pose: the
    // step turns the move into the velocity they push with.
    if (r.kind == Kind::Static || r.kind == Kind::Dynamic) o->setInterpolationWorldTransform(t);
    if (r.kind == Kind::Dynamic) o->activate(true);
    dynamics.updateSingleAabb(o);
    r.contactPose = t;
    r.contactsStale = true;
    live[r.liveIndex].version = node.TransformVersion();
  }

  static bool ScaleChanged(const Record& r, const Node& node) {
    glm::vec3 s = node.GetLossyScale();
    glm::vec3 d = glm::abs(s - r.scale);
    float tol = 1e-5f * std::max(1.0f, glm::length(r.scale));
    return d.x > tol || d.y > tol || d.z > tol;
  }

  static bool PartsGone(const Record& r) {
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

  // `full`: also takes out objects whose node or components are going away.
  void Sync(bool full) {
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
    for (auto& h : rebuild)
      if (Node* n = h.Get(); n && byNode.count(n->GetInstanceId())) Build(*n);
    syncedVersion = Node::AnyTransformVersion();
  }

  // --- stepping ---
  void BeforeStep(float dt) {
    for (Live& l : live) {
      Record* r = l.record;
      btRigidBody* o = r->object.get();
      if (r->kind != Kind::Static && !r->contactsStale && o->isActive()) {
        const btTransform& t = o->getWorldTransform();
        if (MotionBound(r->contactPose, t, r->contactRadius) > r->contactTolerance) {
          r->contactPose = t;
          r->contactsStale = true;
        }
      }
      if (r->kind != Kind::Dynamic) continue;
      r->activeBeforeStep = o->isActive();
      r->velocity = ToGlm(o->getLinearVelocity());
      if (!r->activeBeforeStep) continue;
      Rigidbody* rb = r->rigidbody.Get();
      if (!rb) continue;
      if (rb->GetDrag() > 0.0f) o->setLinearVelocity(o->getLinearVelocity() * std::max(0.0f, 1.0f - rb->GetDrag() * dt));
      glm::vec3& alpha = BodyAccess::PendingAngularAcceleration(*rb);
      btVector3 w = o->getAngularVelocity() + ToBt(alpha * dt);
      alpha = glm::vec3(0.0f);
      if (rb->GetAngularDrag() > 0.0f) w *= std::max(0.0f, 1.0f - rb->GetAngularDrag() * dt);
      o->setAngularVelocity(w);
    }
  }

  void AfterStep() {
    for (Live& l : live) {
      Record* r = l.record;
      btRigidBody* o = r->object.get();
      r->contactsStale = false;
      if (r->kind == Kind::Kinematic || r->kind == Kind::Follower) {
        r->velocity = ToGlm(o->getLinearVelocity());
        continue;
      }
      if (r->kind != Kind::Dynamic || !(o->isActive() || r->activeBeforeStep)) continue;
      Node* n = r->node.Get();
      if (!n || n->IsDestroyRequested()) continue;
      const btTransform& t = o->getWorldTransform();
      glm::quat rot = glm::normalize(ToGlm(t.getRotation()));
      n->SetRotation(rot);
      n->SetPosition(ToGlm(t.getOrigin()) - rot * r->offset);
      l.version = n->TransformVersion();
    }
  }

  // --- contact events ---
  // Brings r.handlers up to the node's components (`n` is r's node).
  static void UpdateHandlers(Record& r, const Node& n) {
    const auto& components = n.Components();
    bool same = components.size() == r.handlers.size();
    for (std::size_t i = 0; same && i < components.size(); ++i) same = components[i]->GetInstanceId() == r.handlers[i].id;
    if (same) return;
    r.handlers.clear();
    r.collisionHandlers = r.triggerHandlers = false;
    for (const auto& c : components) {
      auto* collision = dynamic_cast<CollisionHandler*>(c.get());
      auto* trigger = dynamic_cast<TriggerHandler*>(c.get());
      r.handlers.push_back({c->GetInstanceId(), collision, trigger});
      r.collisionHandlers |= collision != nullptr;
      r.triggerHandlers |= trigger != nullptr;
    }
  }

  void RefreshHandlers(Record& r, std::uint64_t step) {
    if (r.handlerStamp == step) return;
    r.handlerStamp = step;
    if (const Node* n = r.node.Get()) {
      UpdateHandlers(r, *n);
    } else {
      r.handlers.clear();
      r.collisionHandlers = r.triggerHandlers = false;
    }
  }

  bool Wants(PairState& p, std::uint64_t step) {
    RefreshHandlers(*p.a, step);
    RefreshHandlers(*p.b, step);
    return p.trigger ? (p.a->triggerHandlers || p.b->triggerHandlers)
                     : (p.a->collisionHandlers || p.b->collisionHandlers);
  }

  static void FillSide(Side& s, const Record& r, int child, bool trigger) {
    s.node = r.node;
    s.collider = r.ColliderAt(child);
    s.rigidbody = r.rigidbody;
    if (const Node* n = r.node.Get()) {
      s.tag = n->GetTag();
      s.layer = n->GetLayer();
    }
    s.velocity = r.velocity;
    s.wants = trigger ? r.triggerHandlers : r.collisionHandlers;
  }

  void MakeEvent(PairState& p, Phase phase) {
    Event& e = events.emplace_back();
    e.phase = phase;
    e.trigger = p.trigger;
    FillSide(e.a, *p.a, p.childA, p.trigger);
    FillSide(e.b, *p.b, p.childB, p.trigger);
    if (phase != Phase::Exit && !p.trigger) {
      e.contacts.reserve(p.raw.size());
      for (const RawContact& c : p.raw) {
        ContactPoint cp;
        cp.point = 0.5f * (c.pointA + c.pointB);
        cp.normal = c.normalOnB;
        cp.separation = c.separation;
        cp.thisCollider = p.a->ColliderAt(c.childA);
        cp.otherCollider = p.b->ColliderAt(c.childB);
        e.contacts.push_back(std::move(cp));
      }
    }
  }

  void CollectContacts(std::uint64_t step) {
    events.clear();
    touched.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int count = m->getNumContacts();
      if (count == 0) continue;
      Record* a = RecordOf(m->getBody0());
      Record* b = RecordOf(m->getBody1());
      if (!a || !b || !PairWanted(*a, *b)) continue;
      bool swapped = a->serial > b->serial;
      if (swapped) std::swap(a, b);
      auto [it, inserted] = pairs.try_emplace(PairKey{a->serial, b->serial});
      PairState& p = it->second;
      if (inserted) {
        p.a = a;
        p.b = b;
        p.trigger = a->trigger || b->trigger;
        ++a->pairCount;
        ++b->pairCount;
      }
      if (p.stamp != step) {
        p.stamp = step;
        p.raw.clear();
        touched.push_back(&p);
      }
      // A pair can have several manifolds (compound children, continuous
      // collision): their points go together.
      if (!Wants(p, step) || (!p.fresh && !a->Awake() && !b->Awake())) continue;
      for (int j = 0; j < count; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        RawContact c;
        glm::vec3 onA = ToGlm(pt.getPositionWorldOnA()), onB = ToGlm(pt.getPositionWorldOnB());
        glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
        c.separation = pt.getDistance();
        if (!swapped) {
          c.pointA = onA;
          c.pointB = onB;
          c.normalOnB = n;
          c.childA = pt.m_index0;
          c.childB = pt.m_index1;
        } else {
          c.pointA = onB;
          c.pointB = onA;
          c.normalOnB = -n;
          c.childA = pt.m_index1;
          c.childB = pt.m_index0;
        }
        p.raw.push_back(c);
      }
    }
    for (PairState* p : touched) {
      if (!p->raw.empty()) {
        p->childA = p->raw.front().childA;
        p->childB = p->raw.front().childB;
      }
      Phase phase = p->fresh ? Phase::Enter : Phase::Stay;
      p->fresh = false;
      if (phase == Phase::Stay && !p->a->Awake() && !p->b->Awake()) continue;
      if (Wants(*p, step)) MakeEvent(*p, phase);
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      PairState& p = it->second;
      if (p.stamp == step) {
        ++it;
        continue;
      }
      if (Wants(p, step)) MakeEvent(p, Phase::Exit);
      --p.a->pairCount;
      --p.b->pairCount;
      it = pairs.erase(it);
    }
  }

  static bool StillReceives(const Handle<Node>& node, const Handle<Component>& target) {
    const Node* n = node.Get();
    const Component* c = target.Get();
    return n && c && !n->IsDestroyRequested() && n->IsActiveInHierarchy() && !c->IsDestroyRequested() &&
           c->IsEnabled();
  }

  // The enabled components of `n` that handle `trigger` or collision events,
  // into `targets`.
  void FindTargets(const Node& n, bool trigger, std::vector<Target>& targets) {
    const auto& components = n.Components();
    auto it = byNode.find(n.GetInstanceId());
    if (it != byNode.end() && !it->second.empty()) {
      Record& r = *it->second.front();
      UpdateHandlers(r, n);
      for (std::size_t i = 0; i < components.size(); ++i) {
        const Record::HandlerEntry& h = r.handlers[i];
        const Component* c = components[i].get();
        if ((trigger ? h.trigger == nullptr : h.collision == nullptr) || c->IsDestroyRequested() || !c->IsEnabled())
          continue;
        targets.push_back({Handle<Component>(components[i].get()), h.collision, h.trigger});
      }
      return;
    }
    // The node has left physics since the event was collected.
    for (const auto& c : components) {
      if (c->IsDestroyRequested() || !c->IsEnabled()) continue;
      auto* collision = trigger ? nullptr : dynamic_cast<CollisionHandler*>(c.get());
      auto* triggerHandler = trigger ? dynamic_cast<TriggerHandler*>(c.get()) : nullptr;
      if (collision || triggerHandler) targets.push_back({Handle<Component>(c.get()), collision, triggerHandler});
    }
  }

  // The last receiver of `e` takes its contents instead of copying them.
  void DeliverTo(Event& e, Side& self, Side& other, bool selfIsA, bool last) {
    const Node* n = self.node.Get();
    if (!n || n->IsDestroyRequested() || !n->IsActiveInHierarchy()) return;
    // A handler that steps the world again finds the list moved out and makes its own.
    std::vector<Target> targets = std::move(targetScratch);
    targets.clear();
    FindTargets(*n, e.trigger, targets);
    if (!targets.empty()) {
      if (e.trigger)
        SendTrigger(e.phase, self, other, targets);
      else
        SendCollision(e, self, other, selfIsA, last, targets);
    }
    targets.clear();
    targetScratch = std::move(targets);
  }

  static void SendTrigger(Phase phase, const Side& self, const Side& other, const std::vector<Target>& targets) {
    for (const Target& t : targets) {
      if (!StillReceives(self.node, t.component)) continue;
      Collider* o = other.collider.Get();
      if (!o) return;
      switch (phase) {
        case Phase::Enter: t.trigger->OnTriggerEnter(*o); break;
        case Phase::Stay: t.trigger->OnTriggerStay(*o); break;
        case Phase::Exit: t.trigger->OnTriggerExit(*o); break;
      }
    }
  }

  static void SendCollision(Event& e, Side& self, Side& other, bool selfIsA, bool last,
                            const std::vector<Target>& targets) {
    Collision c;
    c.layer = other.layer;
    c.relativeVelocity = other.velocity - self.velocity;
    if (last) {
      c.node = std::move(other.node);
      c.collider = std::move(other.collider);
      c.rigidbody = std::move(other.rigidbody);
      c.thisCollider = std::move(self.collider);
      c.tag = std::move(other.tag);
      c.contacts = std::move(e.contacts);
    } else {
      c.node = other.node;
      c.collider = other.collider;
      c.rigidbody = other.rigidbody;
      c.thisCollider = self.collider;
      c.tag = other.tag;
      c.contacts = e.contacts;
    }
    if (!selfIsA)
      for (ContactPoint& cp : c.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
    for (const Target& t : targets) {
      if (!StillReceives(self.node, t.component)) continue;
      if (!c.node) return;  // destroyed at once by an earlier handler
      switch (e.phase) {
        case Phase::Enter: t.collision->OnCollisionEnter(c); break;
        case Phase::Stay: t.collision->OnCollisionStay(c); break;
        case Phase::Exit: t.collision->OnCollisionExit(c); break;
      }
    }
  }

  void Deliver() {
    // Handlers may change the physics world (and could even step it): deliver
    // from a list of our own.
    std::vector<Event> snapshot;
    snapshot.swap(events);
    for (Event& e : snapshot) {
      if (e.a.wants) DeliverTo(e, e.a, e.b, true, !e.b.wants);
      if (e.b.wants) DeliverTo(e, e.b, e.a, false, true);
    }
    snapshot.clear();
    if (events.empty()) events.swap(snapshot);  // keep the capacity
  }

  // --- queries ---
  float ClipDistance(const glm::vec3& origin, float maxDistance, float extra) const {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
      far = std::max(far, glm::length(corner - origin));
    }
    return std::min(maxDistance, far + extra + 1.0f);
  }

  static std::vector<RaycastHit> ToHits(const std::vector<Found>& found, float length) {
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const Found& f : found) {
      RaycastHit h;
      h.node = f.record->node;
      h.collider = f.record->ColliderAt(f.child);
      h.rigidbody = f.record->rigidbody;
      h.point = f.point;
      h.normal = f.normal;
      h.distance = f.fraction * length;
      hits.push_back(std::move(h));
    }
    return hits;
  }
};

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
        if (physics && (nodes.empty() || nodes.back() != c->GetNode())) nodes.push_back(c->GetNode());
      }
    }
  for (Node* n : nodes) impl_->Build(*n);
}

PhysicsWorld::~PhysicsWorld() {
  auto it = Registry().find(&world_);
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

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  settings_.gravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  for (Impl::Live& l : impl_->live)
    if (l.record->kind == Kind::Dynamic) l.record->object->activate(true);
}

void PhysicsWorld::RebuildNode(Node& node) {
  if (Of(&world_) != this) return;
  impl_->Build(node);
}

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

void PhysicsWorld::FixedStep(float fixedDelta) {
  if (!(fixedDelta > 0.0f) || !std::isfinite(fixedDelta)) return;
  ++stepCount_;
  impl_->Sync(true);
  impl_->BeforeStep(fixedDelta);
  impl_->dynamics.stepSimulation(fixedDelta, 0);
  impl_->AfterStep();
  impl_->CollectContacts(stepCount_);
  impl_->Deliver();
}

bool PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers, bool closestOnly,
                           std::vector<RaycastHit>& hits) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f)) return false;
  if (settings_.autoSyncTransforms) impl_->Sync(false);
  glm::vec3 dir = direction / len;
  float dist = impl_->ClipDistance(origin, maxDistance, 0.0f);
  std::vector<Found> found;
  AllRayCallback cb;
  cb.filter = {layerMask, triggers};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * dist);
  cb.found = &found;
  cb.closestOnly = closestOnly;
  impl_->dynamics.rayTest(cb.from, cb.to, cb);
  hits = Impl::ToHits(found, dist);
  return !hits.empty();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  CastRay(origin, direction, maxDistance, layerMask, triggers, false, hits);
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  if (!CastRay(origin, direction, maxDistance, layerMask, triggers, true, hits)) return std::nullopt;
  return std::move(hits.front());
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                    float maxDistance, std::uint32_t layerMask,
                                                    QueryTriggers triggers) {
  if (!(radius > 0.0f) || !std::isfinite(radius)) return RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(maxDistance >= 0.0f)) return {};
  if (settings_.autoSyncTransforms) impl_->Sync(false);
  glm::vec3 dir = direction / len;
  float dist = impl_->ClipDistance(origin, maxDistance, radius);
  std::vector<Found> found;
  QueryFilter filter{layerMask, triggers};

  btSphereShape probeShape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
  OverlapCallback overlap;
  overlap.filter = filter;
  overlap.probe = &probe;
  overlap.normal = -dir;
  overlap.found = &found;
  overlap.m_closestDistanceThreshold = kTouchSlop;
  impl_->dynamics.contactTest(&probe, overlap);

  if (dist > 0.0f) {
    btSphereShape castShape(radius + kTouchSlop);
    AllSweepCallback sweep;
    sweep.filter = filter;
    sweep.found = &found;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    impl_->dynamics.convexSweepTest(&castShape, from, to, sweep);
  }
  return Impl::ToHits(found, dist);
}

void SortByDistance(std::vector<RaycastHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace eng
