#pragma once
// Breakable: an object (a crate, a barrel) that a bullet swaps for its broken
// copy. `obj_destory` is the resource path of the broken copy's template; the
// copy takes this object's place, pose and size under the scene's object root,
// joins the stage's placed objects (so the next stage start clears it) and
// goes 3 s later; this object goes at once. Contact with anything not tagged
// "Bullet" leaves it whole. It is swapped once, however many contacts arrive
// in the same step. Main thread only.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/shell/base/CComponent.h"
#include "platform/physics/ContactEvents.h"

namespace eng {
class Node;
}

class Breakable : public CComponent, public eng::CollisionHandler, public eng::TriggerHandler {
 public:
  static constexpr float BROKEN_COPY_SECONDS = 3.0f;
  static inline const std::string BULLET_TAG = "Bullet";

  bool is_broken = true;
  bool is_target = false;
  std::string obj_destory;
  int score = 0;

  // Swaps in the broken copy (nothing unless `is_broken`); with `is_target`
  // and an object given, a copy of `obj` at `pos`, `rot` is attached to the
  // broken copy's part named "target". Returns the broken copy, or null.
  eng::Node* Spawn(eng::Node* obj, const glm::vec3& pos, const glm::quat& rot);

  void OnCollisionEnter(const eng::Collision& a_stCollision) override;
  void OnTriggerEnter(eng::Collider& a_oOther) override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 private:
  bool m_bIsSpawned = false;
};
