/*
 * Turns a matching contact into a swap of this node for a template copy. Both contact callbacks
 * filter on the tag and call the same Spawn with a null object, so the attachment branch serves
 * callers that pass one themselves. Spawn copies the pose and size before it activates the copy,
 * and requests this node's destruction last.
 */
#include "game/play/Breakable.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CResManager.h"
#include "framework/shell/resource/CResTypes.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

void Breakable::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("is_broken", is_broken);
  a_oVisitor.Field("is_target", is_target);
  a_oVisitor.Field("obj_destory", obj_destory);
  a_oVisitor.Field("score", score);
}

void Breakable::OnCollisionEnter(const eng::Collision& a_stCollision) {
  if (a_stCollision.tag == BULLET_TAG) Spawn(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

void Breakable::OnTriggerEnter(eng::Collider& a_oOther) {
  if (a_oOther.GetNode()->CompareTag(BULLET_TAG)) Spawn(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

eng::Node* Breakable::Spawn(eng::Node* obj, const glm::vec3& pos, const glm::quat& rot) {
  if (!is_broken || m_bIsSpawned) return nullptr;
  eng::Node* pNode = GetNode();
  eng::World* pWorld = pNode->GetWorld();
  auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(obj_destory);
  if (!oTemplate) {
    eng::LogError("Breakable: no broken copy " + obj_destory + " for " + pNode->GetName());
    return nullptr;
  }
  eng::Node* pRoot = CSceneManager::ObjRoot();
  eng::Node* pCopy = oTemplate->Instantiate(*pWorld, pRoot, false);
  if (pCopy == nullptr) return nullptr;
  // Set once a copy exists, so a missing template or failed instantiation leaves the object able
  // to try again on a later contact.
  m_bIsSpawned = true;
  pCopy->SetPosition(pNode->GetPosition());
  pCopy->SetRotation(pNode->GetRotation());
  // The pieces keep the size the whole object was shown at (targets are placed scaled).
  const glm::vec3 stParentScale = pRoot != nullptr ? pRoot->GetLossyScale() : glm::vec3(1.0f);
  // Local scale is multiplied by the parent's, so dividing cancels the root: shown at 2 under a
  // root of 0.5, the copy gets 4, and 4 * 0.5 is 2 again.
  pCopy->SetLocalScale(pNode->GetLossyScale() / stParentScale);
  pCopy->SetActive(true);
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->spawns.emplace_back(pCopy);

  if (is_target && obj != nullptr) {
    if (eng::Node* pTarget = pCopy->FindInSubtree("target")) {
      eng::Node* pAttached = pWorld->Instantiate(*obj, pTarget, false);
      if (pAttached != nullptr) {
        // World values, set after parenting, so the part's own pose does not shift them.
        pAttached->SetPosition(pos);
        pAttached->SetRotation(rot);
      }
    }
  }
  pWorld->Destroy(pNode);
  pWorld->Destroy(pCopy, BROKEN_COPY_SECONDS);
  return pCopy;
}
