#pragma once
// destruction: a shatterable object (a bottle, a jar, a melon). It breaks when
// a damage-carrying body has worn its Health down, when anything strikes it
// faster than `strength`, or when a shot calls Crushing: the whole model and
// its collider go, the chunks are shown and pushed towards the shooter with a
// random spin and moved out beside the target, the object's points go to the
// current shot (Game_Play::Add_Score), and `time` seconds later the chunks and
// the object are removed. `strength`, `ExplosionForce` and `ChunksRotation`
// are in the play world's units (Game_Play::Play_Scale()).
//
// An object breaks once. A shot may reach the same bottle more than once (the
// sniper's ray and then the bullet on its "Pickup" trigger, or the ray meeting
// two of its colliders); only the first call counts, so its points are added
// once and its chunks pushed once. BulletsDamage is the damage component such
// a projectile carries. Main thread only.
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/ContactEvents.h"

namespace eng {
class Node;
}

class BulletsDamage : public CComponent {
 public:
  int Damage = 0;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;
};

class destruction : public CComponent, public eng::CollisionHandler {
 public:
  std::vector<eng::Handle<eng::Node>> Chunks;
  std::vector<eng::Handle<eng::Node>> HidingObjs;
  int Health = 100;
  float ExplosionForce = 200.0f;
  float ChunksRotation = 20.0f;
  float strength = 5.0f;
  bool BreakByClick = false;
  bool DestroyAftertime = true;
  float time = 10.0f;
  eng::Handle<eng::Node> FX;
  bool AutoDestroy = true;
  float AutoDestTime = 2.0f;
  int score = 5;

  // Breaks the object (see above); later calls do nothing.
  void Crushing();
  // Removes the chunks and the object.
  void DestructObject();
  bool IsCrushed() const { return m_bIsCrushed; }

  void OnCollisionEnter(const eng::Collision& a_stCollision) override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  // Chunks moved out beside the target go with the object when it is removed
  // early (a new stage clears the old targets).
  void OnDestroy() override;

 private:
  eng::Routine DestructAfter(float a_fSeconds);
  bool m_bIsCrushed = false;
};
