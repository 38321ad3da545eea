#pragma once
// Keeps a UI node clear of the banner: every frame (late update from the schedule
// manager) the node sits at its starting local position lifted by the ads
// manager's banner height in canvas units (0 while no banner shows). When
// created it removes the correctors below its node, so nested ones never stack
// (others on the node itself stay). Main thread only.
#include <glm/glm.hpp>

#include "framework/shell/base/CComponent.h"

class CBannerAdsPosCorrector : public CComponent {
 public:
  glm::vec3 OriginPos{0.0f};
  glm::vec3 CorrectPos{0.0f};

  void OnLateUpdate(float a_fDeltaTime) override;

 protected:
  void Awake() override;
  void Start() override;
};
