/*
 * Adapts an object pool to the scene manager's pool interface and installs a factory hook that
 * builds pools of this class.
 */
#include "framework/shell/resource/CScenePool.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CResManager.h"
#include "platform/core/ComponentRegistry.h"

eng::Node* CScenePool::Spawn() {
  eng::Node* pPrefab = m_oPool.Prefab();
  // With the template node gone, idle copies can still be handed out, under an empty name.
  return m_oPool.Spawn(pPrefab != nullptr ? pPrefab->GetName() : std::string());
}

void CScenePool::Clear(bool a_bIsDestroy) {
  // Must come first: run second, it would also destroy the active copies just taken back.
  m_oPool.DeAllocate(m_oPool.CountInactive());
  m_oPool.DespawnAllActiveObjects(a_bIsDestroy);
}

void RegisterResourceComponents() {
  if (!eng::ComponentRegistry::Has("CResManager")) eng::ComponentRegistry::Register<CResManager>("CResManager");
  CSceneManager::Hooks().CreateObjPool = [](eng::Node* a_pTemplate, eng::Node* a_pParent, int a_nNumObjs) {
    return std::unique_ptr<CBaseObjPool>(std::make_unique<CScenePool>(a_pTemplate, a_pParent, a_nNumObjs));
  };
}
