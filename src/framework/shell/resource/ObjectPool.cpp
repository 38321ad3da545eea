/*
 * Moves copies of a template between an idle queue and an active list, making a new copy when no
 * usable idle one is left. Both lists hold handles, so a node destroyed elsewhere reads as null
 * and is dropped when met. Each move updates the active list before handlers run, which lets a
 * handler call back into the pool.
 */
#include "framework/shell/resource/ObjectPool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

ObjectPool::ObjectPool(eng::Node* a_pPrefab, eng::Node* a_pParent, int a_nPreallocate)
    : m_bIsValid(a_pPrefab != nullptr), m_oPrefab(a_pPrefab), m_oParent(a_pParent), m_bHasParent(a_pParent != nullptr) {
  if (!m_bIsValid) {
    eng::LogError(NULL_PREFAB_MSG);
    return;
  }
  Allocate(a_nPreallocate);
}

// The validity flag is declared before the data pointer and so is initialised first, which lets it
// test the argument before the move empties it.
ObjectPool::ObjectPool(std::shared_ptr<const STObjTemplate> a_oPrefab, eng::Node* a_pParent, int a_nPreallocate)
    : m_bIsValid(a_oPrefab && a_oPrefab->m_oData),
      m_oPrefabData(std::move(a_oPrefab)),
      m_oParent(a_pParent),
      m_bHasParent(a_pParent != nullptr) {
  if (!m_bIsValid) {
    eng::LogError(NULL_PREFAB_MSG);
    return;
  }
  Allocate(a_nPreallocate);
}

eng::Node* ObjectPool::CreateCopy() {
  eng::World* pWorld = eng::World::Current();
  if (!m_bIsValid || pWorld == nullptr) return nullptr;
  // A parent that has gone with its scene leaves nowhere to put copies.
  if (m_bHasParent && !m_oParent) return nullptr;
  eng::Node* pCopy = nullptr;
  if (m_oPrefabData) {
    pCopy = m_oPrefabData->Instantiate(*pWorld, m_oParent.Get(), false);
  } else if (eng::Node* pPrefab = m_oPrefab.Get()) {
    pCopy = pWorld->Instantiate(*pPrefab, m_oParent.Get());
    if (pCopy != nullptr) pCopy->SetActive(false);
  }
  if (pCopy == nullptr) return nullptr;
  // Handlers belong to the pool, not to one copy: with three copies whose roots each carry a
  // handler, a single spawn calls all three.
  for (const auto& oComponent : pCopy->Components()) {
    if (dynamic_cast<CObjectSpawnHandler*>(oComponent.get()) == nullptr) continue;
    eng::Handle<eng::Component> oHandler(oComponent.get());
    OnObjectSpawn.push_back([oHandler](eng::Node* a_pNode, ObjectPool& a_oPool) {
      if (auto* pHandler = dynamic_cast<CObjectSpawnHandler*>(oHandler.Get())) pHandler->OnObjectSpawn(a_pNode, a_oPool);
    });
  }
  return pCopy;
}

void ObjectPool::Allocate(int a_nCount) {
  for (int i = 0; i < a_nCount; ++i) {
    eng::Node* pCopy = CreateCopy();
    // The first failure ends the loop, since the causes (no world, no parent, no template) would
    // stop the next copies too.
    if (pCopy == nullptr) return;
    m_oDespawnedElements.emplace_back(pCopy);
  }
}

void ObjectPool::DeAllocate(int a_nCount) {
  eng::World* pWorld = eng::World::Current();
  for (int i = 0; i < a_nCount && !m_oDespawnedElements.empty(); ++i) {
    eng::Handle<eng::Node> oNode = m_oDespawnedElements.front();
    // A stale handle uses up one of the count as well, so passing CountInactive() empties the
    // queue.
    m_oDespawnedElements.pop_front();
    if (oNode && pWorld != nullptr) pWorld->Destroy(oNode.Get());
  }
}

eng::Node* ObjectPool::Spawn(const std::string& a_oName, const glm::vec3& a_stPos, const glm::quat& a_stRotation) {
  eng::Node* pNode = nullptr;
  while (pNode == nullptr && !m_oDespawnedElements.empty()) {
    pNode = m_oDespawnedElements.front().Get();
    m_oDespawnedElements.pop_front();
    // A node waiting for destruction still has a live handle, so it needs this separate test
    // before reuse.
    if (pNode != nullptr && pNode->IsDestroyRequested()) pNode = nullptr;
  }
  if (pNode == nullptr) pNode = CreateCopy();
  if (pNode == nullptr) return nullptr;
  pNode->SetPosition(a_stPos);
  pNode->SetRotation(a_stRotation);
  // Listed as active before it wakes, so that a component or spawn handler may already despawn it.
  // Handlers run before the new name is set.
  m_oActiveObject.emplace_back(pNode);
  pNode->SetActive(true);
  Notify(OnObjectSpawn, pNode);
  pNode->SetName(a_oName);
  return pNode;
}

bool ObjectPool::Despawn(eng::Node* a_pNode, bool a_bIsDestroy) {
  if (a_pNode == nullptr) return false;
  // Recent spawns are despawned first most of the time: search from the back.
  auto it = std::find_if(m_oActiveObject.rbegin(), m_oActiveObject.rend(),
                         [a_pNode](const eng::Handle<eng::Node>& a_oNode) { return a_oNode.Get() == a_pNode; });
  // A second Despawn of the same node ends here, which keeps it from entering the idle queue
  // twice.
  if (it == m_oActiveObject.rend()) return false;
  // The base of a reverse iterator is one past its element, hence the step: for the last of three
  // nodes, base() is the end and next(it).base() is index 2.
  m_oActiveObject.erase(std::next(it).base());
  Notify(OnObjectDeSpawn, a_pNode);
  if (a_bIsDestroy) {
    if (eng::World* pWorld = a_pNode->GetWorld()) pWorld->Destroy(a_pNode);
  } else {
    a_pNode->SetActive(false);
    m_oDespawnedElements.emplace_back(a_pNode);
  }
  return true;
}

void ObjectPool::DespawnAllActiveObjects(bool a_bIsDestroy) {
  // Nodes already being destroyed are dropped first, so that they get no despawn event and never
  // reach the idle queue.
  m_oActiveObject.erase(std::remove_if(m_oActiveObject.begin(), m_oActiveObject.end(),
                                       [](const eng::Handle<eng::Node>& a_oNode) {
                                         return !a_oNode || a_oNode->IsDestroyRequested();
                                       }),
                        m_oActiveObject.end());
  // Despawn erases from the active list, so the loop walks a copy. The handles are read again at
  // each turn because a handler may have destroyed a later node.
  std::vector<eng::Handle<eng::Node>> oActive = m_oActiveObject;
  for (const auto& oNode : oActive)
    if (eng::Node* pNode = oNode.Get()) Despawn(pNode, a_bIsDestroy);
}

void ObjectPool::Notify(const std::vector<CEventHandler>& a_oHandlers, eng::Node* a_pNode) {
  // By index, each handler copied before its call: a handler may add handlers
  // (by spawning a new copy from this pool), which can move the list.
  for (std::size_t i = 0, n = a_oHandlers.size(); i < n && i < a_oHandlers.size(); ++i) {
    CEventHandler oHandler = a_oHandlers[i];
    if (oHandler) oHandler(a_pNode, *this);
  }
}
