#pragma once
// Cameras: what the renderer draws from. Each frame the renderer draws every
// active camera in depth order (lower first; equal depths in the order they were
// enabled), each into its viewport rectangle, clearing as its clear flags say,
// drawing the layers of its culling mask.
//
// Space: the camera looks along its node's +Z with +Y up. Screen points are in
// pixels of the screen (AppFacts::Instance().screenWidth x screenHeight) with the origin at the
// bottom left; viewport points are 0..1 over the camera's viewport; z of a
// screen or viewport point is the distance in front of the camera.
// Main thread only.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Ray.h"

namespace eng {

enum class CameraClear { Color = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;       // vertical, degrees
  float orthographicSize = 5.0f;   // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in 0..1 of the screen
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Color;
  int cullingMask = -1;            // bit n draws layer n
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  void VisitFields(FieldVisitor& v) override;

  // The first active camera tagged "MainCamera", else null.
  static Camera* Main();
  // Active cameras of the current world in drawing order.
  static std::vector<Camera*> AllCameras();

  bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1; }
  // The viewport in pixels of a screen of this size.
  glm::vec4 PixelRect(int screenWidth, int screenHeight) const;
  float Aspect(int screenWidth, int screenHeight) const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // Projection * view for a screen of this size (default: the application's screen).
  glm::mat4 ViewProjection(int screenWidth, int screenHeight) const;
  glm::mat4 ViewProjection() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;

  // Position in the order cameras were enabled, to keep equal depths stable.
  std::uint64_t EnableOrder() const { return enableOrder_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t enableOrder_ = 0;
};

void RegisterRenderComponents();

}  // namespace eng
