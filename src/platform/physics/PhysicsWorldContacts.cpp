#include "platform/physics/PhysicsWorld.h"

#include <utility>

#include "platform/physics/PhysicsWorldImpl.h"

// The physics world's pairs and contact events: which pairs Bullet tracks, the
// narrowphase shortcuts, and the events collected after each step and
// delivered through handles.

namespace eng {

namespace {

// Which pairs Bullet should track at all (and which raise events).
bool PairWanted(const Record& a, const Record& b) {
  if (a.nodeId == b.nodeId || a.shapeless || b.shapeless) return false;
  if (!a.Moving() && !b.Moving()) return false;
  if (a.kind != Kind::Dynamic && b.kind != Kind::Dynamic && !a.trigger && !b.trigger) return false;
  return true;
}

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

}  // namespace

namespace physics_detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Record* a = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Record* b = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return true;
  if (!PairWanted(*a, *b)) return false;
  const Node* na = a->node.Get();
  const Node* nb = b->node.Get();
  if (na == nullptr || nb == nullptr) return true;
  return (layerMasks[static_cast<std::size_t>(na->GetLayer() & 31)] >> (nb->GetLayer() & 31)) & 1u;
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

}  // namespace physics_detail

void PhysicsWorld::Impl::UpdateHandlers(Record& r, const Node& n) {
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

void PhysicsWorld::Impl::RefreshHandlers(Record& r, std::uint64_t step) {
  if (r.handlerStamp == step) return;
  r.handlerStamp = step;
  if (const Node* n = r.node.Get()) {
    UpdateHandlers(r, *n);
  } else {
    r.handlers.clear();
    r.collisionHandlers = r.triggerHandlers = false;
  }
}

bool PhysicsWorld::Impl::Wants(PairState& p, std::uint64_t step) {
  RefreshHandlers(*p.a, step);
  RefreshHandlers(*p.b, step);
  return p.trigger ? (p.a->triggerHandlers || p.b->triggerHandlers)
                   : (p.a->collisionHandlers || p.b->collisionHandlers);
}

void PhysicsWorld::Impl::FillSide(Side& s, const Record& r, int child, bool trigger) {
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

void PhysicsWorld::Impl::MakeEvent(PairState& p, Phase phase) {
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

void PhysicsWorld::Impl::CollectContacts(std::uint64_t step) {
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

bool PhysicsWorld::Impl::StillReceives(const Handle<Node>& node, const Handle<Component>& target) {
  const Node* n = node.Get();
  const Component* c = target.Get();
  return n && c && !n->IsDestroyRequested() && n->IsActiveInHierarchy() && !c->IsDestroyRequested() &&
         c->IsEnabled();
}

void PhysicsWorld::Impl::FindTargets(const Node& n, bool trigger, std::vector<Target>& targets) {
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

void PhysicsWorld::Impl::DeliverTo(Event& e, Side& self, Side& other, bool selfIsA, bool last) {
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

void PhysicsWorld::Impl::SendTrigger(Phase phase, const Side& self, const Side& other, const std::vector<Target>& targets) {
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

void PhysicsWorld::Impl::SendCollision(Event& e, Side& self, Side& other, bool selfIsA, bool last,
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

void PhysicsWorld::Impl::Deliver() {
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

}  // namespace eng
