#pragma once
// The small effects of a shot, each on its own template:
// - Impact_Sound: plays one of `sounds` (random) when the effect appears
//   (bullet impacts).
// - Casing: the ejected shell; on appearing it is pushed out to the right and
//   up with a random spin, plays one of `sounds` after a random 0.25 to 0.85 s
//   and removes itself after `despawnTime`.
// - Scale_Particles: the templates give their particles' sizes, speeds and
//   gravity in the play world's units; a copy placed in the play world is
//   brought to world units with it.
// Sounds are effect keys of the sound manager (resource paths). Main thread only.
#include <string>
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "platform/core/Routine.h"

namespace eng {
class Node;
}

// Multiplies the start size of every particle emitter on and below `a_pRoot`
// by `a_fScale`, and the start speed and gravity of the world-space ones (a
// local-space emitter's motion already goes through its node's scale, which
// in the play world holds the same factor).
void Scale_Particles(eng::Node* a_pRoot, float a_fScale);

class Impact_Sound : public CComponent {
 public:
  std::vector<std::string> sounds;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Start() override;
};

class Casing : public CComponent {
 public:
  std::vector<std::string> sounds;
  float despawnTime = 3.0f;
  float push = 1.6f;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Start() override;

 private:
  eng::Routine Drop_Sound(float a_fSeconds);
};
