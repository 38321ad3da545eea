#pragma once
// Rays and the camera's screen-point-to-ray mapping.
//
// Cameras look along their node's +Z with +Y up and +X to the right. Screen points
// are in pixels with the origin at the bottom-left corner of the screen and y
// pointing up, the same frame as the pointer positions of the input system.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The ray of a perspective camera through `screenPoint`. `verticalFovDegrees` is
// the full vertical field of view; the aspect ratio comes from `screenSize`. The
// ray starts on the near plane (`nearClip` in front of the camera; 0: at the
// camera). A degenerate screen size or field of view gives the camera's forward ray.
Ray ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
                     float verticalFovDegrees, const glm::vec2& screenSize, float nearClip = 0.0f);

// The same for an orthographic camera showing `orthographicSize` world units from
// the screen centre to its top edge: parallel rays along the camera's forward axis.
Ray ScreenPointToRayOrthographic(const glm::vec2& screenPoint, const glm::vec3& cameraPosition,
                                 const glm::quat& cameraRotation, float orthographicSize, const glm::vec2& screenSize,
                                 float nearClip = 0.0f);

}  // namespace eng
