#pragma once
// A scene's object pools by key, with the scene manager's pool operations: the
// manager holds one (m_oObjPoolList) and forwards GetObjPool, AddObjPool,
// RemoveObjPool, SpawnObj and DespawnObj to it. The pools live as long as the
// list, that is as long as the scene.
//
// SpawnObj takes a copy from the pool under the key and sets its name and local
// scale, Euler angles and position; callers add the pool first, and a key with
// no pool logs an error and spawns nothing. DespawnObj and RemoveObjPool ignore
// keys they do not know. Main thread only.
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "framework/shell/resource/ObjectPool.h"

class CObjPoolList {
 public:
  // Copies each convenience form of AddObjPool makes up front.
  static constexpr int DEF_NUM_PREALLOCATE = 10;

  ObjectPool* GetObjPool(const std::string& a_oKey) const;
  // Each ignores a key that is already there.
  void AddObjPool(const std::string& a_oKey, std::shared_ptr<ObjectPool> a_oPool);
  // The template loaded through the resource manager (and cached there).
  void AddObjPool(const std::string& a_oKey, const std::string& a_oTemplatePath, eng::Node* a_pParent);
  void AddObjPool(const std::string& a_oKey, eng::Node* a_pTemplate, eng::Node* a_pParent);
  void RemoveObjPool(const std::string& a_oKey, bool a_bIsDestroy = false);

  eng::Node* SpawnObj(const std::string& a_oKey, const std::string& a_oName,
                      const glm::vec3& a_stScale = glm::vec3(1.0f), const glm::vec3& a_stAngle = glm::vec3(0.0f),
                      const glm::vec3& a_stPos = glm::vec3(0.0f));
  eng::Node* SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stPos) {
    return SpawnObj(a_oKey, a_oName, glm::vec3(1.0f), glm::vec3(0.0f), a_stPos);
  }
  // The spawned node's component of type T (null when it has none).
  template <typename T, typename... Args>
  T* SpawnObj(const std::string& a_oKey, const std::string& a_oName, Args&&... a_oArgs) {
    eng::Node* pNode = SpawnObj(a_oKey, a_oName, std::forward<Args>(a_oArgs)...);
    return pNode != nullptr ? pNode->GetComponent<T>() : nullptr;
  }
  void DespawnObj(const std::string& a_oKey, eng::Node* a_pNode, bool a_bIsDestroy = false);

  std::size_t Size() const { return m_oObjPools.size(); }
  // Removes every pool (copies stay in the scene, which owns them).
  void Clear() { m_oObjPools.clear(); }

 private:
  std::map<std::string, std::shared_ptr<ObjectPool>> m_oObjPools;
};
