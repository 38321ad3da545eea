#pragma once
// The physics of one World, on Bullet.
//
// Ownership and lifetime: the app (or a test) creates one PhysicsWorld per World,
// after the World and destroyed before it; the constructor adds it to the World's
// frame systems and the destructor removes it. It owns every Bullet object; the
// physics components (Rigidbody, the colliders) only ask it to build and free the
// objects of their node, in pairs, when they are enabled and disabled. Components
// already enabled when the PhysicsWorld is created are picked up then.
//
// Stepping: the World calls FixedStep(fixedDelta) as often as its clock says in
// the frame's fixed-step slot (the clock owns the fixed delta, 0.02 s by default,
// and limits catch-up after a long frame). One call simulates exactly one step of
// that length, writes the poses of moving bodies back to their nodes and then
// delivers contact events (ContactEvents.h).
//
// Transforms: before each step, and before each query while autoSyncTransforms is
// on, nodes moved by code move their physics objects (static and kinematic ones
// follow, dynamic ones are teleported). Nodes whose destruction was requested
// leave the simulation at the next step and are never reported by queries.
//
// Main thread only.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/ContactEvents.h"
#include "platform/core/Ray.h"

class btRigidBody;

namespace eng {

class Collider;
class Rigidbody;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer except kIgnoreRaycastLayer.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Handle<Node> node;
  Handle<Collider> collider;
  Handle<Rigidbody> rigidbody;  // empty for a static collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // surface normal at the point, facing the query
  float distance = 0.0f;   // from the query's origin along its direction
};

// Nearest first; equal distances keep their order.
void SortByDistance(std::vector<RaycastHit>& hits);

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int solverIterations = 10;
  // A body that touches only static or kinematic colliders, through contacts
  // at least five steps old (debris lying on a floor), is solved with this many
  // iterations, starting from its last step's impulses in full; measured as
  // steady as solverIterations for such bodies (drift on a slope, settling after
  // a drop) at a fifth less per step for a heap. Bodies touching other bodies
  // and fresh contacts get solverIterations; 0 or solverIterations or more:
  // solverIterations everywhere.
  int restingSolverIterations = 6;
  // Queries first bring physics objects to their nodes' current poses.
  bool autoSyncTransforms = true;
  // Bodies slower than both of these (units/s, radians/s) for 2 s fall asleep;
  // small hulls keep rocking at a few tenths of a radian per second.
  float sleepLinearVelocity = 0.2f;
  float sleepAngularVelocity = 1.0f;
};

class PhysicsWorld final : public FrameSystem {
 public:
  explicit PhysicsWorld(World& world, const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The PhysicsWorld of `world`, or null.
  static PhysicsWorld* Of(const World* world);
  // The PhysicsWorld of World::Current(), or null.
  static PhysicsWorld* Current();

  World& GetWorld() const { return world_; }
  const PhysicsSettings& GetSettings() const { return settings_; }
  glm::vec3 GetGravity() const { return settings_.gravity; }
  void SetGravity(const glm::vec3& gravity);
  // New sleep thresholds (see PhysicsSettings), for the bodies already in the
  // world too.
  void SetSleepThresholds(float linearVelocity, float angularVelocity);
  void SetAutoSyncTransforms(bool on) { settings_.autoSyncTransforms = on; }
  // Whether bodies and colliders on layers a and b (0 to 31) touch at all, both
  // ways; every pair of layers does unless turned off here. Read when two
  // objects' bounds first overlap: a pair already in contact keeps touching
  // until it parts. Queries are filtered by their own layer masks instead.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  void FixedStep(float fixedDelta) override;
  // Brings every physics object to its node's current pose (see above).
  void SyncTransforms();

  // --- queries ---
  // Every collider the ray meets within maxDistance, one hit per collider (its
  // first point along the ray, even for a mesh the ray enters and leaves), in the
  // order Bullet's broadphase reports them: the ray walks the broadphase's two
  // bounding-volume trees, first the one of objects that moved in the last two
  // steps, then the one of objects at rest, each depth first, and lists each
  // collider where it is first met. Within a tree the order depends on how
  // objects were added and moved; it has nothing to do with distance, and it is
  // the same for the same sequence of world operations. Sort with SortByDistance
  // when nearest-first matters. A zero direction gives no hits; a ray that
  // starts inside a convex collider does not report it.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kInfiniteDistance,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
  }
  // The nearest hit.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfiniteDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
  }
  // Every collider a sphere of `radius` touches while it moves from `origin` along
  // `direction` for maxDistance, one hit per collider. Colliders the sphere
  // already overlaps at the origin come first, with distance 0, the normal
  // against the direction and the point on their surface nearest the origin; then
  // the rest in Bullet's report order (as RaycastAll). Touching at the radius
  // counts (within 1e-4 units).
  std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                        float maxDistance = kInfiniteDistance,
                                        std::uint32_t layerMask = kDefaultRaycastLayers,
                                        QueryTriggers triggers = QueryTriggers::Collide);

  // --- diagnostics ---
  // Bullet collision objects alive.
  std::size_t ObjectCount() const;
  std::uint64_t StepCount() const { return stepCount_; }

  // --- for the physics components only ---
  // Frees and rebuilds the Bullet objects of `node` from the physics components
  // that are currently in physics on it.
  void RebuildNode(Node& node);
  btRigidBody* FindBody(std::uint32_t slot, std::uint64_t serial) const;

 private:
  struct Impl;
  bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
               QueryTriggers triggers, bool closestOnly, std::vector<RaycastHit>& hits);

  World& world_;
  PhysicsSettings settings_;
  std::uint64_t stepCount_ = 0;
  std::unique_ptr<Impl> impl_;
};

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
// CylinderCollider and MeshCollider under those names.
void RegisterPhysicsComponents();

}  // namespace eng
