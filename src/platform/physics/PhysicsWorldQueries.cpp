/*
 * Answers ray and sphere casts by letting Bullet callbacks collect Found entries, which AddFound
 * keeps to one per collider and ToHits turns into RaycastHit values. Raycast and RaycastAll share
 * CastRay; SphereCastAll tests for overlap at the start and then sweeps, both into one list. A
 * query syncs first if the settings ask for it, then clips its length to the world's bounds, and
 * hit fractions are scaled by that clipped length. Lists come back in report order; SortByDistance
 * is a separate step.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

// The physics world's queries: rays and sphere casts against the Bullet world,
// after syncing transforms when something moved.

namespace eng {

namespace {

// Sphere sweeps count shapes this close to the sphere as touched.
constexpr float kTouchSlop = 1e-4f;

glm::vec3 SafeNormal(const btVector3& n) {
  glm::vec3 v = ToGlm(n);
  float len = glm::length(v);
  return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct QueryFilter {
  std::uint32_t mask;
  QueryTriggers triggers;
  bool Accept(const btCollisionObject* o) const {
    const Record* r = RecordOf(o);
    if (!r || r->shapeless || (r->trigger && triggers == QueryTriggers::Ignore)) return false;
    const Node* n = r->node.Get();
    if (!n || n->IsDestroyRequested()) return false;
    // The layer picks one bit: layer 3 passes mask 8, since 8 >> 3 is 1. It must lie in 0 to 31
    // for the shift to be defined.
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
  // For a compound, Bullet puts the child index in m_triangleIndex. For a lone mesh the same field
  // numbers a triangle, so it is ignored and child 0 is used.
  return (r && r->compound && info) ? info->m_triangleIndex : 0;
}

// One entry per collider, at its smallest fraction, in first-report order.
void AddFound(std::vector<Found>& found, Record* r, int child, float fraction, const glm::vec3& point,
              const glm::vec3& normal) {
  if (!r) return;
  Collider* c = r->ColliderAt(child).Get();
  // A ray can cross several triangles of one mesh. Reports at 0.5 and then 0.3 leave one entry at
  // 0.3, in its old place; a tie keeps the first.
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
    // Bullet drops results that are not nearer than m_closestHitFraction, so once it is lowered
    // here a later report is nearer still and may replace the list. Otherwise the fraction stays
    // put and farther hits keep coming.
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
    // Bullet gives sweep hit points in world space in spite of the field's name, so unlike a local
    // normal the point is not rotated.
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
    // Bullet may put the probe on either side of the pair, so the other object's record, child
    // index and surface point are picked by comparing with it.
    bool probeFirst = w0->getCollisionObject() == probe;
    Record* rec = RecordOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    int child = (rec && rec->compound) ? (probeFirst ? index1 : index0) : 0;
    glm::vec3 point = ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
    AddFound(*found, rec, child, 0.0f, point, normal);
    return 0;
  }
};

// `length` must be the one the fractions were measured on: 0.25 of a cast clipped to 40 is a
// distance of 10, whatever maximum the caller gave.
std::vector<RaycastHit> ToHits(const std::vector<Found>& found, float length) {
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

}  // namespace

// Measures to the farthest corner of the broadphase box, the bits of i choosing low or high per
// axis. With that corner 5 away and a radius of 0.5 the limit is 6.5, so a maximum of 1000 becomes
// 6.5 and one of 2 stays. An infinite maximum thus gives a finite end point.
float PhysicsWorld::Impl::ClipDistance(const glm::vec3& origin, float maxDistance, float extra) const {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  float far = 0.0f;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    far = std::max(far, glm::length(corner - origin));
  }
  return std::min(maxDistance, far + extra + 1.0f);
}

bool PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers, bool closestOnly,
                           std::vector<RaycastHit>& hits) {
  float len = glm::length(direction);
  // The negated comparisons also turn away NaN, while an infinite maxDistance passes and is cut
  // down by ClipDistance. On this return `hits` is left as it was.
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
  hits = ToHits(found, dist);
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
  // A distance of 0 is allowed here, unlike for rays: it asks only what the sphere touches where
  // it stands.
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
  // Runs before the sweep so that colliders touched at the start are entered at fraction 0.
  // AddFound replaces only for a smaller fraction, so a sweep hit on the same collider cannot
  // displace them.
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
  return ToHits(found, dist);
}

void SortByDistance(std::vector<RaycastHit>& hits) {
  // Stable, so hits at equal distance, such as several overlaps at 0, keep their report order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace eng
