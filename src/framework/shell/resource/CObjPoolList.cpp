/*
 * Keeps object pools in a map by key and passes spawn and despawn calls to the pool found there. A
 * key has to be added before the first spawn; adding it a second time leaves the first pool in
 * place.
 */
#include "framework/shell/resource/CObjPoolList.h"

#include "framework/shell/resource/CResManager.h"
#include "platform/core/Log.h"

ObjectPool* CObjPoolList::GetObjPool(const std::string& a_oKey) const {
  auto it = m_oObjPools.find(a_oKey);
  return it != m_oObjPools.end() ? it->second.get() : nullptr;
}

void CObjPoolList::AddObjPool(const std::string& a_oKey, std::shared_ptr<ObjectPool> a_oPool) {
  if (a_oPool) m_oObjPools.emplace(a_oKey, std::move(a_oPool));
}

void CObjPoolList::AddObjPool(const std::string& a_oKey, const std::string& a_oTemplatePath, eng::Node* a_pParent) {
  // Checked before the pool is built, since building one for a taken key would load the template
  // and preallocate copies for nothing.
  if (m_oObjPools.count(a_oKey)) return;
  auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(a_oTemplatePath);
  m_oObjPools.emplace(a_oKey, std::make_shared<ObjectPool>(oTemplate, a_pParent, DEF_NUM_PREALLOCATE));
}

void CObjPoolList::AddObjPool(const std::string& a_oKey, eng::Node* a_pTemplate, eng::Node* a_pParent) {
  if (m_oObjPools.count(a_oKey)) return;
  m_oObjPools.emplace(a_oKey, std::make_shared<ObjectPool>(a_pTemplate, a_pParent, DEF_NUM_PREALLOCATE));
}

void CObjPoolList::RemoveObjPool(const std::string& a_oKey, bool a_bIsDestroy) {
  auto it = m_oObjPools.find(a_oKey);
  if (it == m_oObjPools.end()) return;
  ObjectPool& oPool = *it->second;
  // The inactive count is read before the active copies are despawned, so it covers just those
  // waiting in the pool at this point.
  oPool.DeAllocate(oPool.CountInactive());
  oPool.DespawnAllActiveObjects(a_bIsDestroy);
  // Must come last: oPool refers into this entry. A pool that was added as a shared pointer lives
  // on while someone else holds it.
  m_oObjPools.erase(it);
}

eng::Node* CObjPoolList::SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stScale,
                                  const glm::vec3& a_stAngle, const glm::vec3& a_stPos) {
  ObjectPool* pPool = GetObjPool(a_oKey);
  if (pPool == nullptr) {
    eng::LogError("SpawnObj: no object pool under the key \"" + a_oKey + "\"; add it first");
    return nullptr;
  }
  eng::Node* pNode = pPool->Spawn(a_oName);
  if (pNode == nullptr) return nullptr;
  // Set on every spawn, so a reused copy does not keep the placement of its last use.
  pNode->SetLocalScale(a_stScale);
  pNode->SetLocalEulerAngles(a_stAngle);
  pNode->SetLocalPosition(a_stPos);
  return pNode;
}

void CObjPoolList::DespawnObj(const std::string& a_oKey, eng::Node* a_pNode, bool a_bIsDestroy) {
  if (ObjectPool* pPool = GetObjPool(a_oKey)) pPool->Despawn(a_pNode, a_bIsDestroy);
}
