#pragma once
// The world: loaded scenes, the frame step and everything that happens at fixed
// points of a frame.
//
// One frame (Step):
//   input -> clock -> systems' EarlyUpdate -> Start of new components -> Update
//   -> routines and tweens -> fixed steps (FixedUpdate, systems' FixedStep, which is
//   where physics simulates and sends contact events) -> LateUpdate -> systems'
//   LateUpdate -> end of frame (end-of-frame routines, systems' EndOfFrame, due
//   destructions, scene activation) -> systems' Render -> present.
//
// Destruction is deferred: Destroy() marks the object and it dies at the end of
// the frame (or of the first frame after `delay` seconds of game time).
// Destruction order: requests in the order they were made; for a node, its
// components (in order) and then its children, depth first, each component getting
// OnDisable (if enabled) and OnDestroy before anything is freed.
//
// The clock is Time::Instance() and input is Input::Instance(); Step advances
// both. One world is current per thread of control (World::Current());
// constructing a World makes it current (and, for the outermost world, resets the
// clock and the input state) and destroying it restores the previous one, so
// tests just create one on the stack. Main thread only.
//
// A World is not a process-wide service: a run (or a test) makes it and destroys
// it, and it owns what hangs off it (its tweens, routines, systems). So it is
// reached as World::Current(), not Instance(), and ResetServices does not touch
// it; destroy it before ShutdownServices so its components still find the
// services they use while they go.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Tween.h"

namespace eng {

class Scene {
 public:
  const std::string& GetName() const { return name_; }
  int GetHandle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
  std::vector<Node*> GetRootNodes() const;
  // First node of this exact name, depth-first pre-order over the top-level nodes
  // in order, top-level nodes included; inactive nodes too.
  Node* FindNode(std::string_view name) const;

 private:
  friend class World;
  friend class Node;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
  bool persistent_ = false;  // the scene of nodes kept across loads
  std::vector<std::unique_ptr<Node>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload. Loading reports progress up
// to 0.9 and waits there while allowSceneActivation is false.
class AsyncOperation {
 public:
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
  std::string sceneName;
  std::vector<std::function<void(AsyncOperation&)>> completed;

 private:
  friend class World;
  LoadSceneMode mode = LoadSceneMode::Single;
  bool unload = false;
  int framesLoading = 0;
};

// Engine services that act at fixed points of the frame (physics, UI events,
// rendering, audio). Registered with World::AddSystem; not owned by the world.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void EarlyUpdate() {}
  virtual void FixedStep(float /*fixedDelta*/) {}
  virtual void LateUpdate() {}
  virtual void EndOfFrame() {}
  virtual void Render() {}
  // Lower runs first within each slot.
  virtual int Order() const { return 0; }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  // --- nodes ---
  // A new top-level node in the active scene, or a child of `parent`.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Deep copy of `source` (a live node or a template prototype) with references
  // inside the copied tree remapped to the copies.
  Node* Instantiate(const Node& source, Node* parent = nullptr, bool keepWorldPose = false);
  void Destroy(Object* object, float delaySeconds = 0.0f);
  // Destroys now (outside a frame: tests, shutdown).
  void DestroyImmediate(Object* object);
  // First node of this exact name over all loaded scenes (active scene first,
  // then the others in load order, the persistent one last).
  Node* FindNode(std::string_view name) const;
  std::vector<Node*> FindNodesWithTag(std::string_view tag) const;

  // --- scenes ---
  Scene* GetActiveScene() const { return activeScene_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  int SceneCount() const;
  Scene* GetSceneAt(int index) const;
  // Every loaded scene, the one of nodes kept across loads (if any) last.
  std::vector<Scene*> AllScenes() const;
  // An empty scene made active (the world starts with one named "Untitled").
  Scene* CreateScene(std::string name);
  // Scenes come from a registered builder of that name or else from the scene file
  // "Scenes/<name>" under the assets folder. Inside a frame the load happens at
  // the end of the frame; outside, at once. Returns false (logged) when no
  // builder and no file exist.
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  using SceneBuilder = std::function<void(World&, Scene&)>;
  void RegisterSceneBuilder(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;

  // Calls OnMessage(message) on every component of every loaded scene.
  int BroadcastMessage(std::string_view message);

  // --- frame ---
  void AddSystem(FrameSystem* system);
  void RemoveSystem(FrameSystem* system);
  // Runs one frame of `realDelta` seconds of real time.
  void Step(float realDelta);
  bool InFrame() const { return inFrame_; }
  // Runs `fn` at the end of the current frame (or the next one outside a frame).
  void RunAtEndOfFrame(std::function<void()> fn);
  // Routines and tweens of this world; a component's routines stop when its
  // node leaves the hierarchy's active part or the component is destroyed.
  RoutineScheduler& Routines() { return routines_; }
  TweenManager& Tweens() { return tweens_; }

  // Number of live components registered for updates (diagnostics, benchmarks).
  std::size_t ComponentCount() const { return components_.size(); }

 private:
  friend class Node;
  friend class Component;
  friend struct TreeBuildAccess;

  void RegisterComponent(Component* c);
  void ActivateComponent(Component* c);  // awake + enable as the node's state requires
  void DisableComponent(Component* c);
  void RunStarts();
  void ProcessDestroys();
  void MarkDestroy(Object* o);
  void DestroyNodeNow(Node* n);
  void DestroyComponentNow(Component* c);
  void Unregister(Component* c);
  void CollectDestroyOrder(Node* n, std::vector<Component*>& comps, std::vector<Node*>& nodes);
  void DoLoadScene(const std::string& name, LoadSceneMode mode);
  void DoUnloadScene(Scene* scene);
  void StepAsyncOperations();
  Scene* PersistentScene();
  void ForEachComponent(const std::function<void(Component*)>& fn);

  World* previous_ = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::unordered_map<std::string, SceneBuilder> builders_;

  std::vector<Component*> components_;   // registered for updates; null slots compacted at end of frame
  std::vector<Component*> pendingStart_;
  bool componentsHaveHoles_ = false;

  struct DestroyRequest {
    Handle<Object> target;
    double dueTime;
  };
  std::vector<DestroyRequest> destroyQueue_;
  std::vector<DestroyRequest> delayedDestroys_;
  double gameTime_ = 0.0;  // for delayed destruction

  std::vector<std::function<void()>> endOfFrame_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
  std::vector<FrameSystem*> systems_;
  // Declared last: destroyed first, while the nodes their callbacks may name still exist.
  TweenManager tweens_;
  RoutineScheduler routines_;
  bool inFrame_ = false;
};

}  // namespace eng
