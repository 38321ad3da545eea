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
// Cameras live in the renderer; the UI sees them as CameraSource components
// (platform/core/CameraProjection.h). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/CameraProjection.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/ui/Rect.h"

namespace eng {

class RectTransform;

// Fills `out` when `camera` is an active camera (a CameraSource).
bool ResolveUiCamera(const Component* camera, CameraProjection& out);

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
  bool CameraView(CameraProjection& out);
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
