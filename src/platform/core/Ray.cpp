/*
 * Turns a screen point in pixels into a world-space ray for perspective and orthographic cameras.
 * Both mappings scale the point to -1..1, place it in camera space with +Z ahead, then rotate and
 * offset it by the camera pose. Input that fails the checks gets the camera's forward ray from the
 * near plane instead.
 */
#include "platform/core/Ray.h"

#include <cmath>

namespace eng {
namespace {

// NaN fails the comparisons and an infinite size fails the product test, so the later divisions by
// the size stay finite.
bool ValidScreen(const glm::vec2& size) { return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x * size.y); }

// The point in -1..1 across the screen, y up.
glm::vec2 Ndc(const glm::vec2& p, const glm::vec2& size) { return 2.0f * p / size - 1.0f; }

Ray ForwardRay(const glm::vec3& position, const glm::quat& rotation, float nearClip) {
  glm::vec3 f = glm::normalize(rotation * glm::vec3(0, 0, 1));
  return {position + f * nearClip, f};
}

}  // namespace

Ray ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
                     float verticalFovDegrees, const glm::vec2& screenSize, float nearClip) {
  if (!ValidScreen(screenSize) || !(verticalFovDegrees > 0.0f && verticalFovDegrees < 180.0f))
    return ForwardRay(cameraPosition, cameraRotation, nearClip);
  glm::vec2 ndc = Ndc(screenPoint, screenSize);
  float t = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
  float aspect = screenSize.x / screenSize.y;
  glm::vec3 onPlane(ndc.x * t * aspect, ndc.y * t, 1.0f);  // on the plane one unit ahead
  glm::vec3 world = cameraRotation * onPlane;
  // `world` is one unit deep, not one unit long, so scaling it by nearClip lands on the near
  // plane. With 90 degrees, a square screen and a point at the middle of the right edge, onPlane
  // is (1, 0, 1), and nearClip 0.5 starts the ray at (0.5, 0, 0.5) in camera space.
  return {cameraPosition + world * nearClip, glm::normalize(world)};
}

Ray ScreenPointToRayOrthographic(const glm::vec2& screenPoint, const glm::vec3& cameraPosition,
                                 const glm::quat& cameraRotation, float orthographicSize, const glm::vec2& screenSize,
                                 float nearClip) {
  if (!ValidScreen(screenSize)) return ForwardRay(cameraPosition, cameraRotation, nearClip);
  glm::vec2 ndc = Ndc(screenPoint, screenSize);
  float aspect = screenSize.x / screenSize.y;
  // With size 5 on a 200x100 screen the right edge lies 5 * 2 = 10 units from the centre.
  glm::vec3 local(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, nearClip);
  return {cameraPosition + cameraRotation * local, glm::normalize(cameraRotation * glm::vec3(0, 0, 1))};
}

}  // namespace eng
