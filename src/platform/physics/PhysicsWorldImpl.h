#pragma once
// Internal to the physics module: the private state of PhysicsWorld, shared by
// its sources by concern: PhysicsWorld.cpp (objects and transforms),
// PhysicsWorldStep.cpp (stepping and the split solver), PhysicsWorldContacts.cpp
// (pairs and contact events) and PhysicsWorldQueries.cpp (ray and sphere
// queries). Not for use outside src/platform/physics.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/core/Node.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace eng::physics_detail {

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

inline Record* RecordOf(const btCollisionObject* o) {
  return o ? static_cast<Record*>(o->getUserPointer()) : nullptr;
}

// Which pairs Bullet tracks at all (PhysicsWorldContacts.cpp).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  // Bit b of layerMasks[a]: nodes on layers a and b may collide.
  std::array<std::uint32_t, 32> layerMasks = FullMasks();
  static std::array<std::uint32_t, 32> FullMasks() {
    std::array<std::uint32_t, 32> masks{};
    masks.fill(0xFFFFFFFFu);
    return masks;
  }
};

// The dispatcher's near callback (PhysicsWorldContacts.cpp).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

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
// (PhysicsWorldStep.cpp)
class SplitSolveWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  int restingIterations = 0;

  void solveConstraints(btContactSolverInfo& info) override;

 private:
  struct Batch {
    btContactSolverInfo info;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;

    void Solve(SplitSolveWorld& w);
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
                       int islandId) override;
  };

  Islands islands_;
};

}  // namespace eng::physics_detail

namespace eng {

using physics_detail::BodyAccess;
using physics_detail::BuiltShape;
using physics_detail::Event;
using physics_detail::Kind;
using physics_detail::NearCallback;
using physics_detail::PairFilter;
using physics_detail::PairKey;
using physics_detail::PairKeyHash;
using physics_detail::PairState;
using physics_detail::Part;
using physics_detail::Phase;
using physics_detail::RawContact;
using physics_detail::Record;
using physics_detail::RecordOf;
using physics_detail::Side;
using physics_detail::SplitSolveWorld;
using physics_detail::ToBt;
using physics_detail::ToGlm;

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& o);
  ~Impl();

  PhysicsWorld& owner;
  // Bullet's default pools hold 4096 contact manifolds and collision
  // algorithms (about 4 MB, touched when made); a play needs a few hundred, and
  // Bullet allocates beyond a full pool.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration config{PoolSizes()};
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

  // --- objects and transforms (PhysicsWorld.cpp)
  Record& NewRecord(Node& node);
  // The Rigidbody keeps the state of its body for when it enters again.
  static void ReleaseBody(Record& r);
  void FreeRecord(Record& r);
  void FreeNodeRecords(InstanceId id);
  static btTransform PoseOf(const Node& node, const glm::vec3& offset);
  void Add(Record& r, btCollisionShape* shape, float mass, const btVector3& inertia, const Node& node);
  void AddSingle(Node& node, Part part, Kind kind, Rigidbody* body, const glm::vec3& scale);
  void AddBody(Node& node, Rigidbody& rb, std::vector<Part> solid, const glm::vec3& scale);
  void Build(Node& node);
  void Place(Record& r, const Node& node);
  static bool ScaleChanged(const Record& r, const Node& node);
  static bool PartsGone(const Record& r);
  // `full`: also takes out objects whose node or components are going away.
  void Sync(bool full);

  // --- stepping (PhysicsWorldStep.cpp)
  void BeforeStep(float dt);
  void AfterStep();

  // --- contact events (PhysicsWorldContacts.cpp)
  // Brings r.handlers up to the node's components (`n` is r's node).
  static void UpdateHandlers(Record& r, const Node& n);
  void RefreshHandlers(Record& r, std::uint64_t step);
  bool Wants(PairState& p, std::uint64_t step);
  static void FillSide(Side& s, const Record& r, int child, bool trigger);
  void MakeEvent(PairState& p, Phase phase);
  void CollectContacts(std::uint64_t step);
  static bool StillReceives(const Handle<Node>& node, const Handle<Component>& target);
  // The enabled components of `n` that handle `trigger` or collision events,
  // into `targets`.
  void FindTargets(const Node& n, bool trigger, std::vector<Target>& targets);
  // The last receiver of `e` takes its contents instead of copying them.
  void DeliverTo(Event& e, Side& self, Side& other, bool selfIsA, bool last);
  static void SendTrigger(Phase phase, const Side& self, const Side& other, const std::vector<Target>& targets);
  static void SendCollision(Event& e, Side& self, Side& other, bool selfIsA, bool last,
                            const std::vector<Target>& targets);
  void Deliver();

  // --- queries (PhysicsWorldQueries.cpp)
  float ClipDistance(const glm::vec3& origin, float maxDistance, float extra) const;
};

}  // namespace eng
