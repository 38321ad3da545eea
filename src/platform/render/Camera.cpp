/*
 * Keeps the list of enabled cameras and does the maths between world, viewport and screen space.
 * OnEnable and OnDisable maintain one shared list, from which AllCameras picks and sorts the
 * cameras of the current world. The matrices build on each other: PixelRect gives the aspect, the
 * aspect gives the projection, and projection times view maps world points to clip space. The
 * point and ray conversions use that product or its inverse, with the screen size read from
 * AppFacts.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace eng {

namespace {

// A function-local static is built on first use, so the list doesn't depend on the start-up order
// of other globals.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

std::uint64_t nextEnableOrder = 1;

}  // namespace

void Camera::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("orthographic", orthographic);
  v.Field("fieldOfView", fieldOfView);
  v.Field("orthographicSize", orthographicSize);
  v.Field("nearClip", nearClip);
  v.Field("farClip", farClip);
  v.Field("viewportRect", viewportRect);
  v.Field("depth", depth);
  v.Field("clearFlags", clearFlags);
  v.Field("cullingMask", cullingMask);
  v.Field("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
  // Each enable takes a new number, so a camera switched off and on again draws after others of
  // equal depth.
  enableOrder_ = nextEnableOrder++;
  EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
  auto& list = EnabledCameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  World* world = World::Current();
  // The list spans all worlds, so cameras of other worlds and those about to be destroyed are
  // filtered out.
  for (Camera* c : EnabledCameras())
    if (c->GetNode() && c->GetNode()->GetWorld() == world && !c->IsDestroyRequested()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder_ < b->enableOrder_;
  });
  return out;
}

Camera* Camera::Main() {
  // The cameras come sorted, so among several tagged ones the lowest depth wins.
  for (Camera* c : AllCameras())
    if (c->GetNode()->CompareTag("MainCamera")) return c;
  return nullptr;
}

glm::vec4 Camera::PixelRect(int screenWidth, int screenHeight) const {
  glm::vec2 size(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glm::vec2 lo = glm::clamp(glm::vec2(viewportRect.x, viewportRect.y), 0.0f, 1.0f);
  // Both edges are clamped, not the size: on an 800x600 screen the rectangle (0.5, 0, 1, 1) ends
  // at 1 and gives (400, 0, 400, 600).
  glm::vec2 hi = glm::clamp(glm::vec2(viewportRect.x + viewportRect.z, viewportRect.y + viewportRect.w), 0.0f, 1.0f);
  // A negative width or height becomes an empty rectangle.
  hi = glm::max(hi, lo);
  return {lo.x * size.x, lo.y * size.y, (hi.x - lo.x) * size.x, (hi.y - lo.y) * size.y};
}

float Camera::Aspect(int screenWidth, int screenHeight) const {
  glm::vec4 r = PixelRect(screenWidth, screenHeight);
  // An empty viewport gives 1, which avoids a division by zero.
  return r.w > 0.0f && r.z > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Node* n = GetNode();
  // The node's scale is left out, so a scaled parent doesn't distort the view or its distances.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), n->GetPosition()) * glm::mat4_cast(n->GetRotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // Near stays above zero and far beyond near, since the projection divides by their difference.
  float nearZ = std::max(nearClip, 1e-4f);
  float farZ = std::max(farClip, nearZ + 1e-3f);
  if (orthographic) {
    float h = orthographicSize;
    // Left-handed with depth from -1 to 1, which matches +Z forward and the -1 and 1 used in
    // ViewportPointToRay.
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearZ, farZ);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect, nearZ, farZ);
}

glm::mat4 Camera::ViewProjection(int screenWidth, int screenHeight) const {
  return ProjectionMatrix(Aspect(screenWidth, screenHeight)) * ViewMatrix();
}

glm::mat4 Camera::ViewProjection() const { return ViewProjection(AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  // Keeps the division finite for a point level with a perspective camera.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec2 ndc(clip.x / w, clip.y / w);
  // Taken from view space because clip depth is not a world distance. A negative value means the
  // point is behind the camera.
  float viewZ = (ViewMatrix() * glm::vec4(world, 1.0f)).z;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, viewZ};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  glm::vec4 r = PixelRect(AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight);
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  glm::mat4 inv = glm::inverse(ViewProjection());
  glm::vec2 ndc = viewport * 2.0f - 1.0f;
  // Unprojects the same spot on the near plane (-1) and the far plane (1); the line between them
  // is the ray, for both kinds of projection.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 nearPoint = glm::vec3(a) / a.w;
  glm::vec3 farPoint = glm::vec3(b) / b.w;
  Ray ray;
  ray.origin = nearPoint;
  glm::vec3 d = farPoint - nearPoint;
  ray.direction = glm::dot(d, d) > 0.0f ? glm::normalize(d) : GetNode()->Forward();
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec4 r = PixelRect(AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight);
  glm::vec2 vp((screen.x - r.x) / std::max(r.z, 1.0f), (screen.y - r.y) / std::max(r.w, 1.0f));
  return ViewportPointToRay(vp);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  Ray ray = ViewportPointToRay(glm::vec2(viewport));
  glm::mat4 view = ViewMatrix();
  float originZ = (view * glm::vec4(ray.origin, 1.0f)).z;
  float along = (view * glm::vec4(ray.direction, 0.0f)).z;
  // The ray runs along the near plane or has no direction, so no distance along it reaches the
  // wanted depth.
  if (std::abs(along) < 1e-9f) return ray.origin;
  // Depth is measured along the view axis, not along the ray: with z 10, an origin at 0.3 and 0.8
  // of depth per unit, the ray goes 9.7 / 0.8 = 12.125 units.
  return ray.GetPoint((viewport.z - originZ) / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec4 r = PixelRect(AppFacts::Instance().screenWidth, AppFacts::Instance().screenHeight);
  return ViewportToWorldPoint(
      {(screen.x - r.x) / std::max(r.z, 1.0f), (screen.y - r.y) / std::max(r.w, 1.0f), screen.z});
}

}  // namespace eng
