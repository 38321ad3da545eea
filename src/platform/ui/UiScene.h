#pragma once
// The UI of the current world as drawing units: every root canvas (and every
// nested canvas with override sorting) with its graphics in drawing order and the
// clip rects of the masks above them. The event system raycasts it back to front,
// the draw list walks it front to back. A snapshot: valid until the tree or a
// canvas changes (use it within the frame step that built it).
//
// Raycasting: a ray from the pointer (overlay: straight into the screen; camera
// and world canvases: through the canvas's camera) meets each graphic's plane; a
// graphic is hit when the point lies in its rect and in every mask rect above it.
// Main thread only.
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"

namespace eng {

class Graphic;
class RectTransform;

struct UiClip {
  RectTransform* rect = nullptr;  // the mask's rect
  int parent = -1;                // enclosing clip, -1 none
  Rect screenRect;                // pixels, intersected with the enclosing clips
};

struct UiUnitGraphic {
  Graphic* graphic = nullptr;
  int clip = -1;  // innermost clip, -1 none
};

struct UiCanvasUnit {
  Canvas* canvas = nullptr;  // the canvas heading the unit
  Canvas* root = nullptr;    // its root canvas
  RenderMode mode = RenderMode::ScreenSpaceOverlay;
  bool hasCamera = false;
  CameraProjection camera;
  const Component* cameraComponent = nullptr;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float scaleFactor = 1.0f;
  std::vector<UiUnitGraphic> graphics;  // drawing order
  std::vector<UiClip> clips;
};

// Screen pixel size of the application's screen.
glm::vec2 UiScreenSize();
// Screen position of a world point as drawn by this unit.
bool UnitWorldToScreen(const UiCanvasUnit& unit, const glm::vec3& world, glm::vec2& out);
// The ray of a screen point for this unit; false when the unit cannot be hit
// (a world canvas without a camera).
bool UnitRay(const UiCanvasUnit& unit, glm::vec2 screenPoint, glm::vec3& origin, glm::vec3& direction);
// Where the ray meets the rect's plane, when that point lies inside `localRect`.
bool RayHitsRect(Node* node, const Rect& localRect, const glm::vec3& origin, const glm::vec3& direction,
                 glm::vec3& worldHit);

// The point of the node's plane under a screen point, in the node's local space,
// seen through the node's canvas; false when the plane cannot be met.
bool ScreenPointToLocalPoint(Node* node, glm::vec2 screenPoint, glm::vec2& local);

// Lays out every canvas, then collects the units in drawing order (first drawn first).
void CollectUiUnits(std::vector<UiCanvasUnit>& out);

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  glm::vec3 worldPosition{0.0f};
};

// Every raycast-target graphic under the screen point, topmost first.
void RaycastUi(const std::vector<UiCanvasUnit>& units, glm::vec2 screenPoint, std::vector<UiRaycastHit>& out);

}  // namespace eng
