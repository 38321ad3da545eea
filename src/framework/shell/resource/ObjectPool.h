#pragma once
// Copies of one template kept for reuse. Spawn hands out an idle copy (or makes
// one), Despawn takes it back deactivated, so a hot path creates nothing.
//
// The template is a live node (copied with World::Instantiate) or template data
// (STObjTemplate). New copies go under Parent, deactivated. When the root of a
// new copy carries a component that implements CObjectSpawnHandler, that
// component is added to the spawn handlers (it is skipped once destroyed).
//
// The pool does not own its copies: they live in the scene under Parent, and a
// copy destroyed from outside is dropped from the pool when met. Handlers receive
// (node, pool). Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/shell/resource/CResTypes.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class ObjectPool;

// Implemented by a component on a template's root to hear about spawns.
class CObjectSpawnHandler {
 public:
  virtual ~CObjectSpawnHandler() = default;
  virtual void OnObjectSpawn(eng::Node* a_pNode, ObjectPool& a_oPool) = 0;
};

class ObjectPool {
 public:
  static constexpr const char* NULL_PREFAB_MSG = "The parameter 'prefab' can not be null in the objectpool.";
  using CEventHandler = std::function<void(eng::Node* a_pNode, ObjectPool& a_oPool)>;

  // A null template logs NULL_PREFAB_MSG and makes a pool that spawns nothing.
  ObjectPool(eng::Node* a_pPrefab, eng::Node* a_pParent, int a_nPreallocate = 0);
  ObjectPool(std::shared_ptr<const STObjTemplate> a_oPrefab, eng::Node* a_pParent, int a_nPreallocate = 0);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  std::vector<CEventHandler> OnObjectSpawn;
  std::vector<CEventHandler> OnObjectDeSpawn;

  // An idle copy placed at the world pose, activated and named; null only for a
  // pool without a template.
  eng::Node* Spawn(const std::string& a_oName, const glm::vec3& a_stPos = glm::vec3(0.0f),
                   const glm::quat& a_stRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // True when the node was active in this pool.
  bool Despawn(eng::Node* a_pNode, bool a_bIsDestroy = false);
  void DespawnAllActiveObjects(bool a_bIsDestroy = false);
  void Allocate(int a_nCount);
  void DeAllocate(int a_nCount);

  bool IsValid() const { return m_bIsValid; }
  eng::Node* Prefab() const { return m_oPrefab.Get(); }
  const std::shared_ptr<const STObjTemplate>& PrefabData() const { return m_oPrefabData; }
  eng::Node* Parent() const { return m_oParent.Get(); }
  const std::vector<eng::Handle<eng::Node>>& ActiveObject() const { return m_oActiveObject; }
  const std::deque<eng::Handle<eng::Node>>& DespawnedElements() const { return m_oDespawnedElements; }
  int Count() const { return static_cast<int>(m_oActiveObject.size()); }
  int CountInactive() const { return static_cast<int>(m_oDespawnedElements.size()); }
  int CountAll() const { return Count() + CountInactive(); }

 private:
  eng::Node* CreateCopy();
  void Notify(const std::vector<CEventHandler>& a_oHandlers, eng::Node* a_pNode);

  bool m_bIsValid = false;
  eng::Handle<eng::Node> m_oPrefab;
  std::shared_ptr<const STObjTemplate> m_oPrefabData;
  eng::Handle<eng::Node> m_oParent;
  bool m_bHasParent = false;
  std::vector<eng::Handle<eng::Node>> m_oActiveObject;
  std::deque<eng::Handle<eng::Node>> m_oDespawnedElements;
};
