#pragma once
// What the scene manager needs of an object pool: copies of one template kept
// under a parent node, taken out active and put back inactive. The pool class of
// the resource module implements it; the scene manager owns its scene's pools.
// Main thread only.
namespace eng {
class Node;
}

class CBaseObjPool {
 public:
  virtual ~CBaseObjPool() = default;
  // An active copy (a new one when none is waiting). Never null.
  virtual eng::Node* Spawn() = 0;
  // Puts a copy back (inactive), or destroys it with a_bIsDestroy.
  virtual void Despawn(eng::Node* a_oObj, bool a_bIsDestroy) = 0;
  // Destroys the waiting copies, then takes back every copy in use (destroying
  // them with a_bIsDestroy).
  virtual void Clear(bool a_bIsDestroy) = 0;
};
