#pragma once
// A scene manager's object pool: an ObjectPool behind the scene manager's pool
// interface. RegisterResourceComponents() makes the scene managers build their pools
// from it. Main thread only.
#include <memory>

#include "framework/shell/base/CBaseObjPool.h"
#include "framework/shell/resource/ObjectPool.h"

class CScenePool : public CBaseObjPool {
 public:
  CScenePool(eng::Node* a_pTemplate, eng::Node* a_pParent, int a_nNumObjs) : m_oPool(a_pTemplate, a_pParent, a_nNumObjs) {}

  // An active copy keeping its name (the scene manager names it). Null only when
  // the pool cannot make copies (its parent is gone with its scene).
  eng::Node* Spawn() override;
  void Despawn(eng::Node* a_pObj, bool a_bIsDestroy) override { m_oPool.Despawn(a_pObj, a_bIsDestroy); }
  // Destroys the idle copies, then takes back every active one.
  void Clear(bool a_bIsDestroy) override;

  ObjectPool& Pool() { return m_oPool; }

 private:
  ObjectPool m_oPool;
};

// Registers CResManager for scene files and installs the object pool class in
// the scene manager's hooks.
void RegisterResourceComponents();
