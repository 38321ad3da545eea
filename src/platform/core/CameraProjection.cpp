/*
 * Maps between world points and screen pixels by way of normalised view coordinates, which run
 * from -1 to 1 across the camera's viewport rectangle. WorldToScreen and ScreenPointToRay use the
 * same scale factors in opposite directions, so a change to one needs its mirror in the other.
 */
#include "platform/core/CameraProjection.h"

#include <cmath>

namespace eng {

glm::vec4 CameraProjection::PixelRect(glm::vec2 screen) const {
  return {viewportRect.x * screen.x, viewportRect.y * screen.y, viewportRect.z * screen.x, viewportRect.w * screen.y};
}

float CameraProjection::ViewHeightAt(float distance) const {
  if (orthographic) return 2.0f * orthographicSize;
  // At 60 degrees and distance 10 this is 2 * 10 * tan(30°), about 11.55.
  return 2.0f * distance * std::tan(glm::radians(fieldOfView) * 0.5f);
}

bool CameraProjection::WorldToScreen(const glm::vec3& world, glm::vec2 screen, glm::vec2& out) const {
  glm::vec4 px = PixelRect(screen);
  if (px.z <= 0.0f || px.w <= 0.0f) return false;
  float aspect = px.z / px.w;
  glm::vec3 local = glm::inverse(rotation) * (world - position);
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {local.x / (orthographicSize * aspect), local.y / orthographicSize};
  } else {
    // Keeps the division by local.z below away from zero and negative depths; `out` is then left
    // unwritten.
    if (local.z <= 1e-6f) return false;
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    ndc = {local.x / (local.z * t * aspect), local.y / (local.z * t)};
  }
  // Points outside the viewport still succeed, with pixels beyond its edges.
  out = glm::vec2(px.x, px.y) + (ndc * 0.5f + 0.5f) * glm::vec2(px.z, px.w);
  return true;
}

void CameraProjection::ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen, glm::vec3& origin,
                                    glm::vec3& direction) const {
  glm::vec4 px = PixelRect(screen);
  float aspect = px.w > 0.0f ? px.z / px.w : 1.0f;
  // An empty viewport gives the ray through the view's centre instead of dividing by zero.
  glm::vec2 ndc = px.z > 0.0f && px.w > 0.0f
                      ? (pixel - glm::vec2(px.x, px.y)) / glm::vec2(px.z, px.w) * 2.0f - 1.0f
                      : glm::vec2(0.0f);
  if (orthographic) {
    origin = position + rotation * glm::vec3(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, 0.0f);
    direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  } else {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    origin = position;
    direction = glm::normalize(rotation * glm::vec3(ndc.x * t * aspect, ndc.y * t, 1.0f));
  }
}

}  // namespace eng
