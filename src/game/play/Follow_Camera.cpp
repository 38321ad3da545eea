/*
 * Keeps a camera at a scaled offset from its target until a close-up freezes it. Init must run
 * after the target is set, since it takes the first position from it, and it clears is_hit so that
 * LateUpdate follows again.
 */
#include "game/play/Follow_Camera.h"

#include "game/play/Game_Play.h"
#include "platform/core/Node.h"

void Follow_Camera::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("offsetX", offsetX);
  a_oVisitor.Field("offsetY", offsetY);
  a_oVisitor.Field("offsetZ", offsetZ);
  a_oVisitor.Field("DelayTime", DelayTime);
  a_oVisitor.Field("end_offsetZ", end_offsetZ);
}

void Follow_Camera::Init() {
  is_hit = false;
  GetNode()->SetEulerAngles({13.0f, 28.0f, 0.0f});
  if (const eng::Node* pTarget = target.Get())
    GetNode()->SetPosition(pTarget->GetPosition() + glm::vec3(offsetX, offsetY, offsetZ) * Game_Play::Play_Scale());
}

void Follow_Camera::LateUpdate() {
  const eng::Node* pTarget = target.Get();
  if (is_hit || pTarget == nullptr || pTarget->IsDestroyRequested()) return;
  // The offset is along world axes and ignores the target's rotation; at play scale 2 it is
  // (-1.06, 0.52, -2).
  GetNode()->SetPosition(pTarget->GetPosition() + glm::vec3(offsetX, offsetY, offsetZ) * Game_Play::Play_Scale());
}

void Follow_Camera::Close_Up(const eng::Node& a_oTarget) {
  // Stops LateUpdate from pulling the camera back to the following offset.
  is_hit = true;
  GetNode()->SetRotation(glm::quat(1, 0, 0, 0));
  GetNode()->SetPosition(a_oTarget.GetPosition() + glm::vec3(0.0f, 0.0f, end_offsetZ) * Game_Play::Play_Scale());
}

void Follow_Camera::Hit_Object() {
  const eng::Node* pTarget = target.Get();
  if (pTarget == nullptr) return;
  Close_Up(*pTarget);
  target.Reset();
}

void Follow_Camera::Hit_Bullet() {
  // The target is kept here, so is_hit alone holds the camera still.
  if (const eng::Node* pTarget = target.Get()) Close_Up(*pTarget);
}
