/*
 * Moves nodes and registers the component types used by targets. Hit_Move acts once, in Start, and
 * leaves the motion to the physics bodies, while Rotate and cameraDemoCastle act on every Update.
 * Their Update gathers the frame time and any input and hands it to Step, which does the work and
 * can also be called with chosen values.
 */
#include "game/play/Target_Motion.h"

#include <vector>

#include "game/play/Breakable.h"
#include "game/play/Game_Play.h"
#include "game/play/Target_Score.h"
#include "game/play/destruction.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void Hit_Move::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("val", val);
  a_oVisitor.Field("forward", forward);
}

void Hit_Move::Start() {
  CComponent::Start();
  std::vector<eng::Rigidbody*> oBodies;
  GetNode()->GetComponentsInChildren(oBodies);
  for (eng::Rigidbody* pBody : oBodies) {
    eng::Node* pNode = pBody->GetNode();
    // Each body uses its own axis, so pieces turned differently part ways. A negative val, such as
    // the default -5, sends them against that axis.
    pBody->SetVelocity(val * Game_Play::Play_Scale() * (forward ? pNode->Forward() : pNode->Up()));
  }
}

void Rotate::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("angle", angle);
}

void Rotate::Awake() {
  CComponent::Awake();
  // Replaces the field's earlier value, so the first Step continues from the node's current pose.
  angle = GetNode()->GetEulerAngles();
}

void Rotate::Update() { Step(eng::Time::Instance().DeltaTime()); }

void Rotate::Step(float a_fDeltaTime) {
  // The angle is summed in the field, not read back from the node, since one rotation can have
  // several Euler forms. A frame of 0.02 s adds 2 degrees.
  angle.y += DEGREES_PER_SECOND * a_fDeltaTime;
  GetNode()->SetEulerAngles(angle);
}

void cameraDemoCastle::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("speed", speed);
}

void cameraDemoCastle::Update() {
  const eng::Input& oInput = eng::Input::Instance();
  Step(oInput.GetAxis("Horizontal"), oInput.GetAxis("Vertical"), oInput.GetAxis("Mouse X"),
       eng::Time::Instance().DeltaTime());
}

void cameraDemoCastle::Step(float a_fHorizontal, float a_fVertical, float a_fMouseX, float a_fDeltaTime) {
  eng::Node* pNode = GetNode();
  // Turning comes before moving, so this frame's movement already follows the new heading.
  pNode->Rotate(glm::vec3(0.0f, a_fMouseX * TURN_DEGREES_PER_UNIT * a_fDeltaTime, 0.0f), true);
  glm::vec3 stMove(a_fHorizontal, 0.0f, a_fVertical);
  const float fLength = glm::length(stMove);
  // Diagonal input (1, 1) has length 1.41 and is cut to 1, so it is no faster than straight
  // movement; shorter input keeps its partial speed.
  if (fLength > 1.0f) stMove /= fLength;
  pNode->Translate(pNode->TransformDirection(stMove) * speed * a_fDeltaTime, true);
}

void RegisterTargetComponents() {
  eng::ComponentRegistry::Register<Target_Score>("Target_Score");
  eng::ComponentRegistry::Register<destruction>("destruction");
  eng::ComponentRegistry::Register<BulletsDamage>("BulletsDamage");
  eng::ComponentRegistry::Register<Breakable>("Breakable");
  eng::ComponentRegistry::Register<Hit_Move>("Hit_Move");
  eng::ComponentRegistry::Register<Rotate>("Rotate");
  eng::ComponentRegistry::Register<cameraDemoCastle>("cameraDemoCastle");
}
