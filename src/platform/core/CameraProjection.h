#pragma once
// Camera projection maths without the renderer: the UI, input and gameplay code
// map between world points, screen pixels and rays through these, and find a
// camera's projection through the CameraSource interface that cameras implement.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace eng {

// What other modules need to know of a camera: where it is and how it projects.
// Screen pixels have the origin at the bottom left; the camera looks along +Z
// of its rotation with +Y up.
struct CameraProjection {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
  float depth = 0.0f;

  // x, y, width, height in pixels of a screen of this size.
  glm::vec4 PixelRect(glm::vec2 screen) const;
  // Height of the view in world units at `distance` in front of the camera.
  float ViewHeightAt(float distance) const;
  // Screen pixel position of a world point (false behind a perspective camera).
  bool WorldToScreen(const glm::vec3& world, glm::vec2 screen, glm::vec2& out) const;
  // Ray through a screen pixel; direction is unit length.
  void ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
};

// A component that is a camera (the renderer's Camera).
class CameraSource : public Component {
 public:
  // Fills `out` and returns true while the camera is active and enabled.
  virtual bool GetProjection(CameraProjection& out) const = 0;
};

}  // namespace eng
