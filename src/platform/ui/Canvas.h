#pragma once
// Canvases and canvas scalers.
//
// A Canvas on a node makes its subtree UI. A root canvas (no canvas above it)
// drives its own rect transform and node transform from its render mode:
//   ScreenSpaceOverlay  the rect covers the screen in canvas units; world units
//                       are screen pixels (origin bottom left), drawn over all
//   ScreenSpaceCamera   the rect covers the camera's view at `planeDistance` in
//                       front of `worldCamera`, facing it; without a camera it
//                       behaves as an overlay
//   WorldSpace          the rect is authored like any other; `worldCamera` is
//                       the camera events are raycast with
// The size in canvas units is the pixel size divided by the scale factor of a
// CanvasScaler on the same node (1 without one).
//
// Sorting: a root canvas, or a nested one with overrideSorting, is drawn and
// hit-tested as a unit, ordered by (camera canvases before overlays; then camera
// depth, sorting layer, sorting order, enable order). A nested canvas without
// override sorting is part of its parent's unit in hierarchy order.
//
// Cameras live in the render backend; the UI sees them through a resolver the
// backend installs (SetUiCameraResolver), which turns a camera component into a
// UiCameraView. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/ui/Rect.h"

namespace eng {

class RectTransform;

// What the UI needs to know of a camera. Screen pixels have the origin at the
// bottom left; the camera looks along +Z of its rotation with +Y up.
struct UiCameraView {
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
  // Screen pixel position of a world point (nullopt behind a perspective camera).
  bool WorldToScreen(const glm::vec3& world, glm::vec2 screen, glm::vec2& out) const;
  // Ray through a screen pixel; direction is unit length.
  void ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
};

// Returns true and fills `out` when `camera` is a camera (and active).
using UiCameraResolver = std::function<bool(const Component& camera, UiCameraView& out)>;
// Installs the backend's resolver (null: no cameras known).
void SetUiCameraResolver(UiCameraResolver resolver);
bool ResolveUiCamera(const Component* camera, UiCameraView& out);

// Sorting layers by name, lowest first. "Default" exists always.
void SetSortingLayers(const std::vector<std::string>& names);
// Index of a layer's position; unknown names count as "Default" (logged once).
int SortingLayerIndex(const std::string& name);

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
 public:
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Component> worldCamera;
  float planeDistance = 100.0f;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool overrideSorting = false;
  bool pixelPerfect = false;

  // The outermost enabled canvas of this subtree's branch (itself for a root).
  Canvas* RootCanvas();
  bool IsRootCanvas();
  // The canvas that heads this canvas's sorting unit.
  Canvas* SortingCanvas();
  // Effective values (a nested canvas takes the root's mode and camera, and its
  // unit's sorting).
  RenderMode EffectiveRenderMode();
  // The camera of the root canvas when it resolves, else null (overlay).
  bool CameraView(UiCameraView& out);
  int SortingLayer();
  int EffectiveSortingOrder();
  // Scale factor of the root (CanvasScaler), 1 for world space.
  float ScaleFactor();
  // Pixel size the root canvas covers.
  glm::vec2 PixelSize();
  RectTransform* GetRectTransform();

  // Lays out the root canvas rect from the screen, camera and scaler, then the
  // subtree's rect transforms.
  void UpdateCanvas();
  // Every enabled canvas of the current world, in enable order.
  static std::vector<Canvas*> AllCanvases();
  // UpdateCanvas on every root canvas of the current world.
  static void UpdateAllCanvases();
  std::uint64_t EnableOrder() const { return enableOrder_; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t enableOrder_ = 0;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler final : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // constant pixel size
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 width .. 1 height
  float referencePixelsPerUnit = 100.0f;

  // The factor for a screen of `pixels`; always > 0.
  float ComputeScaleFactor(glm::vec2 pixels) const;
  static float ComputeScaleFactor(ScaleMode mode, float constantFactor, glm::vec2 reference, ScreenMatchMode match,
                                  float matchWidthOrHeight, glm::vec2 pixels);

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace eng
