/*
 * Owns the scenes and their node trees, takes components through their life-cycle hooks and runs
 * the frame in Step. Components are also listed in a flat registry of raw pointers, which the
 * update passes walk; a destroyed one leaves a null there until ProcessDestroys closes the gaps.
 * Destroy marks and queues, and the hooks and the freeing follow late in the frame. Scene loads
 * asked for during a frame wait for its end as well. Worlds nest: each remembers the one that was
 * current before it.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/SceneFile.h"

namespace eng {
namespace {
World* g_current = nullptr;
}

// ---------------------------------------------------------------- Scene

std::vector<Node*> Scene::GetRootNodes() const {
  std::vector<Node*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

Node* Scene::FindNode(std::string_view name) const {
  for (auto& r : roots_)
    if (Node* n = r->FindInSubtree(name)) return n;
  return nullptr;
}

// ---------------------------------------------------------------- World

World::World() : previous_(g_current) {
  g_current = this;
  // Only the outermost world resets the shared clock and input; a nested one leaves them as the
  // world around it has them.
  if (!previous_) {
    Time::Instance().Reset();
    Input::Instance().Reset();
  }
  // A component's routines follow its node's activity, not its own enabled flag; owners that are
  // neither component nor node count as running.
  routines_.SetOwnerRunning([](Object* owner) {
    if (auto* c = dynamic_cast<Component*>(owner)) return c->GetNode() && c->GetNode()->IsActiveInHierarchy();
    if (auto* n = dynamic_cast<Node*>(owner)) return n->IsActiveInHierarchy();
    return true;
  });
  // CreateNode relies on activeScene_ being set, so a world starts out with a scene.
  CreateScene("Untitled");
}

World::~World() {
  // Routines and tweens go first: their frames and callbacks may name the nodes.
  routines_.StopAll();
  tweens_.KillAll(false);
  // Run the destruction hooks of everything still alive, then free.
  inFrame_ = false;
  // All nodes are marked before the first of these hooks runs, and the trees are freed only when
  // scenes_ is cleared, so a hook can still reach other nodes. The OnDisable calls all come before
  // the first OnDestroy.
  for (auto& s : scenes_) {
    for (auto& r : s->roots_) MarkDestroy(r.get());
  }
  std::vector<Component*> comps;
  std::vector<Node*> nodes;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) CollectDestroyOrder(r.get(), comps, nodes);
  for (Component* c : comps) {
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : comps)
    if (c->awoken_) c->OnDestroy();
  scenes_.clear();
  // Restored last, so the hooks still see this world as current. Nested worlds have to be
  // destroyed in reverse order of creation.
  g_current = previous_;
}

World* World::Current() { return g_current; }

Scene* World::CreateScene(std::string name) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->handle_ = nextSceneHandle_++;
  s->loaded_ = true;
  Scene* raw = s.get();
  // Keep the persistent scene last.
  auto pos = std::find_if(scenes_.begin(), scenes_.end(), [](auto& x) { return x->persistent_; });
  scenes_.insert(pos, std::move(s));
  if (!activeScene_) activeScene_ = raw;
  return raw;
}

Scene* World::PersistentScene() {
  for (auto& s : scenes_)
    if (s->persistent_) return s.get();
  auto s = std::make_unique<Scene>();
  s->name_ = "DontDestroyOnLoad";
  s->handle_ = nextSceneHandle_++;
  s->loaded_ = true;
  s->persistent_ = true;
  scenes_.push_back(std::move(s));
  return scenes_.back().get();
}

bool World::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene->persistent_) return false;
  activeScene_ = scene;
  return true;
}

Scene* World::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name_ == name && !s->persistent_) return s.get();
  return nullptr;
}

int World::SceneCount() const {
  int n = 0;
  for (auto& s : scenes_) n += s->persistent_ ? 0 : 1;
  return n;
}

Scene* World::GetSceneAt(int index) const {
  // The index counts down on non-persistent scenes only: asking for 1 passes the first scene,
  // leaving 0, and returns the second. A negative or too large index gives null.
  for (auto& s : scenes_)
    if (!s->persistent_ && index-- == 0) return s.get();
  return nullptr;
}

std::vector<Scene*> World::AllScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Node* World::CreateNode(std::string name, Node* parent) {
  auto n = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node* raw = n.get();
  // A child takes over its parent's scene, prototype flag and active state, so one made under an
  // inactive parent starts inactive in the hierarchy. A root goes to the active scene.
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    raw->isPrototype_ = parent->isPrototype_;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(n));
  } else {
    raw->scene_ = activeScene_;
    activeScene_->roots_.push_back(std::move(n));
  }
  return raw;
}

Node* World::FindNode(std::string_view name) const {
  if (activeScene_)
    if (Node* n = activeScene_->FindNode(name)) return n;
  for (auto& s : scenes_)
    if (s.get() != activeScene_)
      if (Node* n = s->FindNode(name)) return n;
  return nullptr;
}

std::vector<Node*> World::FindNodesWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  std::function<void(Node*)> walk = [&](Node* n) {
    if (n->tag_ == tag && !n->IsDestroyRequested()) out.push_back(n);
    for (auto& c : n->children_) walk(c.get());
  };
  for (auto& s : scenes_)
    for (auto& r : s->roots_) walk(r.get());
  return out;
}

// ---------------------------------------------------------------- components

void World::RegisterComponent(Component* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->registryIndex_ = components_.size();
  components_.push_back(c);
}

// Takes a component as far through Awake, OnEnable and the queue for Start as its state allows;
// the flags keep a repeated call from running a hook twice. Awake runs even for a disabled
// component. A hook may free the component, so the handle is tested before c is touched again, and
// the node's activity is read anew because Awake may have switched it off.
void World::ActivateComponent(Component* c) {
  Node* n = c->node_;
  if (!n || n->isPrototype_ || !n->activeInHierarchy_ || c->IsDestroyRequested()) return;
  Handle<Component> h(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!h) return;
  }
  if (c->enabled_ && !c->enableCalled_ && n->activeInHierarchy_) {
    c->enableCalled_ = true;
    c->OnEnable();
    if (!h) return;
  }
  if (c->enabled_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::RunStarts() {
  // Components created by a Start run start in the same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Unregister blanks the entry of a removed component instead of erasing it, so the running
    // index stays right.
    if (!c) continue;
    // Cleared before the checks, so a component that is inactive now can be queued again when it
    // is next activated.
    c->startQueued_ = false;
    if (c->started_ || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void World::ForEachComponent(const std::function<void(Component*)>& fn) {
  // The count is fixed up front, so components registered during the pass wait for the next one.
  // Testing started_ keeps Update from coming before Start.
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabled_ && c->node_->activeInHierarchy_) fn(c);
  }
}

int World::BroadcastMessage(std::string_view message) {
  // Handles rather than pointers, as a handler may destroy components further down the list.
  std::vector<Handle<Component>> targets;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) {
      std::vector<Component*> raw;
      r->GetComponentsInChildren(raw, true);
      targets.insert(targets.end(), raw.begin(), raw.end());
    }
  int handled = 0;
  for (auto& c : targets)
    if (c && c->OnMessage(message)) ++handled;
  return handled;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object, float delaySeconds) {
  ENG_ASSERT(std::this_thread::get_id() == thread_, "World::Destroy called off the thread that made the world");
  if (!object || object->destroyRequested_) return;
  if (delaySeconds > 0) {
    // The object is not marked yet: with gameTime_ at 10 and a delay of 2, it counts as alive
    // until ProcessDestroys sees 12.
    delayedDestroys_.push_back({Handle<Object>(object), gameTime_ + delaySeconds});
    return;
  }
  MarkDestroy(object);
  // The subtree is marked but needs no entries of its own, since destroying the node takes it
  // along.
  destroyQueue_.push_back({Handle<Object>(object), 0});
}

void World::MarkDestroy(Object* o) {
  o->destroyRequested_ = true;
  if (auto* n = dynamic_cast<Node*>(o)) {
    for (auto& c : n->components_) c->destroyRequested_ = true;
    for (auto& ch : n->children_) MarkDestroy(ch.get());
  }
}

// Runs the hooks and frees before returning. An object already queued by Destroy is taken as well;
// its queue entry then finds a dead handle.
void World::DestroyImmediate(Object* object) {
  if (!object) return;
  MarkDestroy(object);
  if (auto* n = dynamic_cast<Node*>(object))
    DestroyNodeNow(n);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(c);
}

void World::CollectDestroyOrder(Node* n, std::vector<Component*>& comps, std::vector<Node*>& nodes) {
  nodes.push_back(n);
  for (auto& c : n->components_) comps.push_back(c.get());
  for (auto& ch : n->children_) CollectDestroyOrder(ch.get(), comps, nodes);
}

// Ends a whole subtree: the OnDisable hooks, then the OnDestroy hooks, then unregistering, and
// finally the detached owner frees it in one go. A hook may destroy other members of the subtree,
// hence the handles.
void World::DestroyNodeNow(Node* n) {
  std::vector<Component*> comps;
  std::vector<Node*> nodes;
  CollectDestroyOrder(n, comps, nodes);
  std::vector<Handle<Component>> handles(comps.begin(), comps.end());
  for (auto& h : handles)
    if (h && h->enableCalled_) {
      h->enableCalled_ = false;
      h->OnDisable();
    }
  for (auto& h : handles)
    if (h && h->awoken_) h->OnDestroy();
  for (Component* c : comps) Unregister(c);
  Handle<Node> alive(n);
  if (!alive) return;  // a hook destroyed it already
  std::unique_ptr<Node> owned = n->DetachFromParent();
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  Handle<Component> h(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (h && c->awoken_) c->OnDestroy();
  if (!h) return;
  // Has to come before the erase below, which frees the component.
  Unregister(c);
  auto& list = c->node_->components_;
  auto cit = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (cit != list.end()) list.erase(cit);
}

void World::Unregister(Component* c) {
  if (c->registered_ && c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
    // Blanked, not erased, so a ForEachComponent pass in progress keeps its indexes.
    components_[c->registryIndex_] = nullptr;
    componentsHaveHoles_ = true;
  }
  c->registered_ = false;
  if (c->startQueued_)
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void World::ProcessDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->target) {
      it = delayedDestroys_.erase(it);
    } else if (it->dueTime <= gameTime_) {
      Object* o = it->target.Get();
      it = delayedDestroys_.erase(it);
      // Without a delay this only marks and queues, so no hook runs while delayedDestroys_ is
      // being walked; the loop below frees the object in the same call.
      Destroy(o);
    } else {
      ++it;
    }
  }
  // Hooks may request more destruction; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue) {
      Object* o = r.target.Get();
      // Already freed, for example along with a parent earlier in the batch.
      if (!o) continue;
      if (auto* n = dynamic_cast<Node*>(o))
        DestroyNodeNow(n);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
  if (componentsHaveHoles_) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    // Closing the gaps moves entries, and Unregister relies on registryIndex_ to find the slot.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    componentsHaveHoles_ = false;
  }
}

// ---------------------------------------------------------------- scenes

void World::RegisterSceneBuilder(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const {
  return builders_.count(name) > 0 || SceneFileExists(name);
}

bool World::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!HasScene(name)) {
    LogError("LoadScene: no scene named '" + name + "' (no builder and no file Scenes/" + name + ")");
    return false;
  }
  // A true result means that the scene is known, not that it is loaded: inside a frame the load
  // waits for the end-of-frame functions, so nodes are not torn down while components are being
  // updated.
  if (inFrame_)
    RunAtEndOfFrame([this, name, mode] { DoLoadScene(name, mode); });
  else
    DoLoadScene(name, mode);
  return true;
}

// Each DestroyNodeNow takes the last root out of roots_, which is what ends the loop. If the
// active scene goes, the first remaining non-persistent scene takes over, or a new empty one, so
// CreateNode still has a target.
void World::DoUnloadScene(Scene* scene) {
  for (auto& r : scene->roots_) MarkDestroy(r.get());
  while (!scene->roots_.empty()) DestroyNodeNow(scene->roots_.back().get());
  scene->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (activeScene_ == scene) {
    activeScene_ = nullptr;
    for (auto& s : scenes_)
      if (!s->persistent_) {
        activeScene_ = s.get();
        break;
      }
    if (!activeScene_) CreateScene("Untitled");
  }
}

void World::DoLoadScene(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    // Collected first, because DoUnloadScene erases from scenes_.
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (!s->persistent_) old.push_back(s.get());
    // The new scene exists before the old ones go, so nothing falls back to "Untitled".
    Scene* fresh = CreateScene(name);
    activeScene_ = fresh;
    for (Scene* s : old) DoUnloadScene(s);
    activeScene_ = fresh;
  } else {
    Scene* prevActive = activeScene_;
    CreateScene(name);
    activeScene_ = prevActive;
  }
  Scene* scene = nullptr;
  // Takes the last match. CreateScene puts new scenes behind the other non-persistent ones, so
  // with two scenes of one name this is the one just made.
  for (auto& s : scenes_)
    if (s->name_ == name && !s->persistent_) scene = s.get();
  // Nodes created while building land in the new scene.
  Scene* prevActive = activeScene_;
  activeScene_ = scene;
  // A registered builder wins over a scene file of the same name.
  auto b = builders_.find(name);
  if (b != builders_.end())
    b->second(*this, *scene);
  else
    LoadSceneFile(*this, *scene, name);
  if (mode == LoadSceneMode::Additive) activeScene_ = prevActive;
  if (!activeScene_ || !activeScene_->loaded_) activeScene_ = scene;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  op->mode = mode;
  // A failed operation is returned already done and is not queued, so its completed callbacks do
  // not run; callers have to check failed.
  if (!HasScene(name)) {
    LogError("LoadSceneAsync: no scene named '" + name + "'");
    op->failed = true;
    op->isDone = true;
    return op;
  }
  asyncOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  op->unload = true;
  if (!GetSceneByName(name)) {
    LogError("UnloadSceneAsync: scene '" + name + "' is not loaded");
    op->failed = true;
    op->isDone = true;
    return op;
  }
  asyncOps_.push_back(op);
  return op;
}

void World::StepAsyncOperations() {
  // Loads take a few frames to "read" (0 -> 0.9), then activate when allowed.
  constexpr int kFramesToRead = 3;
  // A copy, since callbacks and builders may queue more operations; those begin with the next
  // step.
  auto ops = asyncOps_;
  for (auto& op : ops) {
    if (op->unload) {
      if (Scene* s = GetSceneByName(op->sceneName)) DoUnloadScene(s);
      op->progress = 1.0f;
      op->isDone = true;
    } else if (op->framesLoading < kFramesToRead) {
      ++op->framesLoading;
      // Three steps show 0.3, 0.6 and 0.9; the fourth is the first that can activate the scene.
      op->progress = 0.9f * static_cast<float>(op->framesLoading) / kFramesToRead;
      continue;
    } else if (op->allowSceneActivation) {
      DoLoadScene(op->sceneName, op->mode);
      op->progress = 1.0f;
      op->isDone = true;
    } else {
      continue;
    }
    asyncOps_.erase(std::find(asyncOps_.begin(), asyncOps_.end(), op));
    auto callbacks = std::move(op->completed);
    for (auto& cb : callbacks) cb(*op);
  }
}

// ---------------------------------------------------------------- frame

void World::AddSystem(FrameSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
  // Stable, so systems of equal order run in the order they were added.
  std::stable_sort(systems_.begin(), systems_.end(), [](auto* a, auto* b) { return a->Order() < b->Order(); });
}

void World::RemoveSystem(FrameSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::RunAtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

// Runs one frame in a fixed order. Starts precede Update; tweens follow it, so one made in Update
// moves in the same frame; LateUpdate sees the results of routines, tweens and fixed steps. The
// fixed steps may run several times or not at all.
void World::Step(float realDelta) {
  ENG_ASSERT(std::this_thread::get_id() == thread_, "World::Step called off the thread that made the world");
  inFrame_ = true;
  Time& time = Time::Instance();
  Input::Instance().BeginFrame();
  time.Advance(realDelta);
  gameTime_ += time.DeltaTime();
  // Systems are visited by index so that one removed mid-frame is never called.
  auto eachSystem = [this](auto fn) {
    for (std::size_t i = 0; i < systems_.size(); ++i) fn(systems_[i]);
  };
  eachSystem([](FrameSystem* s) { s->EarlyUpdate(); });
  RunStarts();
  ForEachComponent([](Component* c) { c->Update(); });
  routines_.Tick(time.DeltaTime(), time.UnscaledDeltaTime());
  tweens_.Tick(time.DeltaTime(), time.UnscaledDeltaTime());
  int steps = time.FixedStepsThisFrame();
  float fixedDelta = time.FixedDeltaTime();
  for (int i = 0; i < steps; ++i) {
    ForEachComponent([](Component* c) { c->FixedUpdate(); });
    eachSystem([fixedDelta](FrameSystem* s) { s->FixedStep(fixedDelta); });
  }
  ForEachComponent([](Component* c) { c->LateUpdate(); });
  eachSystem([](FrameSystem* s) { s->LateUpdate(); });
  // End of frame.
  routines_.TickEndOfFrame();
  eachSystem([](FrameSystem* s) { s->EndOfFrame(); });
  // Functions added by other end-of-frame functions still run in this frame.
  while (!endOfFrame_.empty()) {
    auto fns = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : fns) fn();
  }
  ProcessDestroys();
  // From here on LoadScene acts at once, so the callback of an async operation can load directly.
  inFrame_ = false;
  StepAsyncOperations();
  // Catches what the loads and their callbacks asked to destroy, so that it is gone before Render.
  ProcessDestroys();
  eachSystem([](FrameSystem* s) { s->Render(); });
}

}  // namespace eng
