#pragma once
// CBullet: the sniper's bullet. It flies under physics from the main camera
// and settles its shot exactly once through SubMainSceneManager::Check_Game:
// the points of the scoring part it strikes (a hole left on the part's target,
// which wobbles), 0 for a "None_Target" surface (a hole) or any other surface
// (an impact along the contact normal), or 0 when 0.8 s pass without a
// collision. Shatterables it passes ("Pickup" triggers) are crushed and it
// flies on. Within CLOSE_UP of `target` (the first shatterable on the line)
// the bullet camera switches to its close-up; a bullet with no such target
// does so when it strikes a scoring part. Main thread only.
#include <string>

#include "framework/shell/base/CComponent.h"
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/ContactEvents.h"

namespace eng {
class Node;
}

class CBullet : public CComponent, public eng::CollisionHandler, public eng::TriggerHandler {
 public:
  static constexpr float TIME_OUT_SECONDS = 0.8f;
  static constexpr float CLOSE_UP = 1.5f;
  static constexpr float WOBBLE_SECONDS = 0.2f;

  std::string metalImpactPrefabs = "Prefabs/Play/Bullet_Hole";
  std::string ImpactPrefabs = "Prefabs/Play/Impact";
  eng::Handle<eng::Node> target;

  void Init(eng::Node* _target);
  // Depth of a hole on a scoring part of this kind (its local z).
  static float Hole_Depth(int a_nTarget);

  void OnCollisionEnter(const eng::Collision& a_stCollision) override;
  void OnTriggerEnter(eng::Collider& a_oOther) override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine DestroyAfter(float a_fSeconds);
  // Reports the shot once and removes the bullet.
  void Resolve(int a_nScore);
  static void Wobble(eng::Node* a_pFace, const glm::vec3& a_stPivot);
  eng::Node* Place(const std::string& a_oPath, eng::Node* a_pParent);
  bool m_bIsDone = false;
};
