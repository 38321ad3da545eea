/*
 * Tests the conversion between screen points and world rays, first with free functions against
 * directions worked out by hand, then with a camera by a round trip from pixel to ray and back.
 * Forward is +Z, and screen y grows upwards.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "platform/core/CameraProjection.h"
#include "platform/core/Node.h"
#include "platform/core/Ray.h"

namespace eng {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST(ScreenPointToRayTest, PerspectiveAndOrthographicRays) {
  const glm::vec2 screen(200, 100);  // aspect 2
  const glm::quat identity(1, 0, 0, 0);
  const float s = 1.0f / std::sqrt(2.0f);
  struct Case {
    glm::vec2 point;
    glm::quat rotation;
    glm::vec3 direction;
  };
  // With a field of view of 90, half the height spans tan(45) = 1 at depth 1. The top edge is
  // therefore (0,1,1) before scaling to unit length, and at aspect 2 the right edge is (2,0,1).
  const Case cases[] = {
      {{100, 50}, identity, {0, 0, 1}},                           // centre
      {{100, 100}, identity, {0, s, s}},                          // top edge, fov 90
      {{100, 0}, identity, {0, -s, s}},                           // bottom edge
      {{200, 50}, identity, glm::normalize(glm::vec3(2, 0, 1))},  // right edge, aspect 2
      {{100, 50}, QuatFromEuler({0, 90, 0}), {1, 0, 0}},          // yawed right
      {{100, 50}, QuatFromEuler({30, 0, 0}), {0, -0.5f, std::sqrt(3.0f) / 2}},  // pitched down
  };
  for (const Case& c : cases) {
    Ray ray = ScreenPointToRay(c.point, {1, 2, 3}, c.rotation, 90.0f, screen);
    EXPECT_TRUE(Near(ray.direction, c.direction)) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(Near(ray.origin, {1, 2, 3}));
  }
  // The near distance is measured along the view axis, not along the ray: at depth 0.5 the top
  // edge is also 0.5 high, giving (0,0.5,0.5).
  Ray nearPlane = ScreenPointToRay({100, 100}, {0, 0, 0}, identity, 90.0f, screen, 0.5f);
  EXPECT_TRUE(Near(nearPlane.origin, {0, 0.5f, 0.5f}));
  // A screen without size has no usable aspect, so the ray falls back to the camera's forward
  // direction, here +X.
  Ray degenerate = ScreenPointToRay({1, 1}, {0, 0, 0}, QuatFromEuler({0, 90, 0}), 90.0f, {0, 0});
  EXPECT_TRUE(Near(degenerate.direction, {1, 0, 0}));

  // The size 5 is half the height, so at aspect 2 half the width is 10. Orthographic rays share
  // one direction, and only their origin depends on the pixel.
  Ray ortho = ScreenPointToRayOrthographic({200, 100}, {0, 10, 0}, QuatFromEuler({90, 0, 0}), 5.0f, screen);
  EXPECT_TRUE(Near(ortho.direction, {0, -1, 0}));  // looking straight down
  EXPECT_TRUE(Near(ortho.origin, {10, 10, 5}));    // top-right corner: 10 right, 5 up the screen (+z)
}

// A camera's ray through a pixel, followed to any distance, projects back onto
// that pixel, for perspective and orthographic cameras, turned or not, with a
// viewport that covers part of the screen; points behind a perspective camera
// have no screen position.
TEST(CameraProjectionTest, RaysThroughPixelsProjectBackOntoThem) {
  const glm::vec2 screen(1080, 1920);
  struct Case {
    bool orthographic;
    glm::vec3 euler;
    glm::vec4 viewport;
  };
  const Case cases[] = {
      {false, {0, 0, 0}, {0, 0, 1, 1}},
      {false, {20, -35, 0}, {0, 0, 1, 1}},
      {false, {0, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}},
      {true, {0, 0, 0}, {0, 0, 1, 1}},
      {true, {90, 0, 0}, {0.1f, 0.1f, 0.8f, 0.6f}},
  };
  for (const Case& c : cases) {
    CameraProjection cam;
    cam.position = {1, 2, -3};
    cam.rotation = QuatFromEuler(c.euler);
    cam.orthographic = c.orthographic;
    cam.orthographicSize = 4.0f;
    cam.fieldOfView = 50.0f;
    cam.viewportRect = c.viewport;
    glm::vec4 px = cam.PixelRect(screen);
    for (glm::vec2 f : {glm::vec2(0.5f, 0.5f), glm::vec2(0.1f, 0.9f), glm::vec2(0.95f, 0.05f)}) {
      // The rectangle holds x, y, width and height. For the half-size viewport it is (540, 480,
      // 540, 960), so the fraction (0.1, 0.9) lands on pixel (594, 1344).
      glm::vec2 pixel(px.x + f.x * px.z, px.y + f.y * px.w);
      glm::vec3 origin, direction;
      cam.ScreenPointToRay(pixel, screen, origin, direction);
      EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
      // Two distances are tried because the whole ray has to project onto the pixel, not just one
      // point of it.
      for (float d : {1.0f, 7.5f}) {
        glm::vec2 back;
        ASSERT_TRUE(cam.WorldToScreen(origin + direction * d, screen, back));
        EXPECT_NEAR(back.x, pixel.x, 0.05f) << c.orthographic << " " << d;
        EXPECT_NEAR(back.y, pixel.y, 0.05f) << c.orthographic << " " << d;
      }
    }
  }
  CameraProjection persp;
  glm::vec2 out;
  EXPECT_FALSE(persp.WorldToScreen({0, 0, -1}, screen, out));
  // The visible height is 2 * distance * tan(half the field of view). The default camera is
  // expected to have a field of view of 60, which gives about 11.55 at distance 10.
  EXPECT_NEAR(persp.ViewHeightAt(10.0f), 2.0f * 10.0f * std::tan(glm::radians(30.0f)), 1e-4f);
}

}  // namespace
}  // namespace eng
