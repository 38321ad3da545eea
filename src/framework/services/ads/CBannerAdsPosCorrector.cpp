/*
 * The target is rebuilt on each late update from the saved start position plus the current banner
 * height, not from where the node is now. Lifts therefore never add up, and a height of 0 brings
 * the node back down.
 */
#include "framework/services/ads/CBannerAdsPosCorrector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace {
// Equal within 1e-6 of the larger magnitude, and at least 8 of the smallest float.
bool IsApproxEqual(float a_fLhs, float a_fRhs) {
  // At 100 the tolerance is about 0.0001. The tiny floor matters for two zeros: their relative
  // tolerance is 0, and the strict comparison below would call them different.
  float fTolerance = std::max(1e-6f * std::max(std::fabs(a_fLhs), std::fabs(a_fRhs)),
                              8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(a_fLhs - a_fRhs) < fTolerance;
}

bool IsApproxEqual(const glm::vec3& a_stLhs, const glm::vec3& a_stRhs) {
  return IsApproxEqual(a_stLhs.x, a_stRhs.x) && IsApproxEqual(a_stLhs.y, a_stRhs.y) &&
         IsApproxEqual(a_stLhs.z, a_stRhs.z);
}
}  // namespace

void CBannerAdsPosCorrector::Awake() {
  CComponent::Awake();
  CScheduleManager::Inst().AddComponent(this);
  std::vector<CBannerAdsPosCorrector*> oCorrectors;
  GetNode()->GetComponentsInChildren(oCorrectors, true);
  for (CBannerAdsPosCorrector* pCorrector : oCorrectors) {
    if (pCorrector->GetNode() == GetNode()) continue;
    pCorrector->IsDestroy = true;
    if (eng::World* pWorld = GetNode()->GetWorld()) pWorld->Destroy(pCorrector);
  }
}

void CBannerAdsPosCorrector::Start() {
  CComponent::Start();
  OriginPos = GetNode()->GetLocalPosition();
}

void CBannerAdsPosCorrector::OnLateUpdate(float a_fDeltaTime) {
  CComponent::OnLateUpdate(a_fDeltaTime);
  float fHeight = CAdsManager::IsCreated() ? CAdsManager::Inst().BannerAdsHeight() : 0.0f;
  glm::vec3 stTarget = OriginPos + glm::vec3(0.0f, fHeight, 0.0f);
  // Compares with the last position written, not the node's actual one, so a move made by other
  // code stays until the banner height changes.
  if (IsApproxEqual(stTarget, CorrectPos)) return;
  CorrectPos = stTarget;
  GetNode()->SetLocalPosition(stTarget);
}
