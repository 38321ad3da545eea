/*
 * Advances the world by one step, with FixedStep setting the order. BeforeStep marks objects that
 * moved far enough to need new contacts and applies drag; stepSimulation has Bullet call
 * SplitSolveWorld::solveConstraints, which sorts bodies and contacts into a full and a resting
 * batch; AfterStep clears the marks and copies poses to the nodes. Contact events come last, when
 * the nodes already hold the new poses.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

// The physics world's step: node poses in, drag, one Bullet step with the
// constraint solving split by need, poses of dynamic bodies out.

namespace eng {

namespace {

// How far any point of an object of `radius` (around its origin) can have moved
// between the two poses, at most.
float MotionBound(const btTransform& from, const btTransform& to, float radius) {
  const btMatrix3x3& p = from.getBasis();
  const btMatrix3x3& q = to.getBasis();
  // The root of the summed squares is never less than the farthest a point at distance 1 can turn.
  // A quarter turn about one axis sums to 4, giving 2; with radius 0.5 the bound is 1, where the
  // true move is about 0.71.
  float turn = 0.0f;
  for (int i = 0; i < 3; ++i) turn += (q[i] - p[i]).length2();
  return (to.getOrigin() - from.getOrigin()).length() + std::sqrt(turn) * radius;
}

// Contacts this many steps old count as resting.
constexpr int kRestingContactAge = 5;

}  // namespace

namespace physics_detail {

void SplitSolveWorld::solveConstraints(btContactSolverInfo& info) {
  // The batches hand no joints to the solver, so a world with constraints takes Bullet's path, as
  // does one where resting groups would save no iterations.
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
  // processIsland may leave part-filled batches behind; they must be solved before allSolved.
  islands_.full.Solve(*this);
  islands_.resting.Solve(*this);
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

void SplitSolveWorld::Batch::Solve(SplitSolveWorld& w) {
  if (bodies.size() > 0)
    w.m_constraintSolver->solveGroup(&bodies[0], bodies.size(), manifolds.size() ? &manifolds[0] : nullptr,
                                     manifolds.size(), nullptr, 0, info, w.m_debugDrawer, w.getDispatcher());
  bodies.resize(0);
  manifolds.resize(0);
}

void SplitSolveWorld::Islands::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                               int islandId) {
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
    // Contacts with static or kinematic objects do not join groups, or bodies that merely share a
    // floor would become one.
    if (m->getNumContacts() == 0 || !Moves(m->getBody0()) || !Moves(m->getBody1())) continue;
    int a = Find(Index(m->getBody0())), b = Find(Index(m->getBody1()));
    if (a != b) parent[a] = b;
  }
  restingGroup.assign(static_cast<std::size_t>(numBodies), 1);
  // A body that is not its own root proves its group has two or more, so the root loses the flag.
  // With contacts 0-1 and 1-2 the root is 2, and all three bodies go to the full batch.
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

}  // namespace physics_detail

void PhysicsWorld::Impl::BeforeStep(float dt) {
  for (Live& l : live) {
    Record* r = l.record;
    btRigidBody* o = r->object.get();
    if (r->kind != Kind::Static && !r->contactsStale && o->isActive()) {
      const btTransform& t = o->getWorldTransform();
      // contactPose moves only when the bound is passed, so slow drift adds up over steps instead
      // of being forgotten.
      if (MotionBound(r->contactPose, t, r->contactRadius) > r->contactTolerance) {
        r->contactPose = t;
        r->contactsStale = true;
      }
    }
    if (r->kind != Kind::Dynamic) continue;
    r->activeBeforeStep = o->isActive();
    // Taken before drag and the solver change it, so it is the velocity going into a contact.
    r->velocity = ToGlm(o->getLinearVelocity());
    if (!r->activeBeforeStep) continue;
    Rigidbody* rb = r->rigidbody.Get();
    if (!rb) continue;
    // Drag 2 at dt 0.02 keeps 0.96 of the velocity; drag 60 would give -0.2, and the clamp stops
    // the body instead of reversing it.
    if (rb->GetDrag() > 0.0f) o->setLinearVelocity(o->getLinearVelocity() * std::max(0.0f, 1.0f - rb->GetDrag() * dt));
    glm::vec3& alpha = BodyAccess::PendingAngularAcceleration(*rb);
    btVector3 w = o->getAngularVelocity() + ToBt(alpha * dt);
    alpha = glm::vec3(0.0f);
    if (rb->GetAngularDrag() > 0.0f) w *= std::max(0.0f, 1.0f - rb->GetAngularDrag() * dt);
    o->setAngularVelocity(w);
  }
}

void PhysicsWorld::Impl::AfterStep() {
  for (Live& l : live) {
    Record* r = l.record;
    btRigidBody* o = r->object.get();
    r->contactsStale = false;
    if (r->kind == Kind::Kinematic || r->kind == Kind::Follower) {
      r->velocity = ToGlm(o->getLinearVelocity());
      continue;
    }
    // A body that fell asleep during this step still needs its last pose written, hence
    // activeBeforeStep.
    if (r->kind != Kind::Dynamic || !(o->isActive() || r->activeBeforeStep)) continue;
    Node* n = r->node.Get();
    if (!n || n->IsDestroyRequested()) continue;
    const btTransform& t = o->getWorldTransform();
    glm::quat rot = glm::normalize(ToGlm(t.getRotation()));
    n->SetRotation(rot);
    // Takes the offset off in the body's rotation: origin (5,5,0), offset (1,0,0) and a quarter
    // turn about z put the node at (5,4,0).
    n->SetPosition(ToGlm(t.getOrigin()) - rot * r->offset);
    l.version = n->TransformVersion();
  }
}

void PhysicsWorld::FixedStep(float fixedDelta) {
  if (!(fixedDelta > 0.0f) || !std::isfinite(fixedDelta)) return;
  ++stepCount_;
  impl_->Sync(true);
  impl_->BeforeStep(fixedDelta);
  // With 0 substeps Bullet takes the whole delta as one step, without accumulating time.
  impl_->dynamics.stepSimulation(fixedDelta, 0);
  impl_->AfterStep();
  impl_->CollectContacts(stepCount_);
  impl_->Deliver();
}

}  // namespace eng
