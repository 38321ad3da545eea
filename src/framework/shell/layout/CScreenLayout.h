#pragma once
// The screen layout every scene shares: a portrait design area of 720 x 1280
// canvas units shown on any screen.
//
// The canvas scaler expands the design area to the screen's aspect, so the
// canvas is 720 units wide or 1280 high and longer the other way (CanvasSize).
// Edge roots ("LeftUIs", "TopObjs"...) sit on the edges of the visible area:
// the canvas edges moved inwards by the safe-area insets (the offsets, in canvas
// units) or by the letterbox blinds, whichever reaches further in. The blinds
// cover what lies outside the design strip (on a screen wider than 9:16 the
// sides, unless the scene ignores them), so UI hung on an edge stays in sight; the UI camera is orthographic over a
// world plane 12.8 units high and the main camera sees the same plane at the
// plane distance.
//
// The pure functions compute; the Setup functions apply the results to live
// canvases, cameras and nodes. The scene manager calls the Setup functions from
// its own set-up steps with its settings (STScreenLayoutInfo) and keeps the
// offsets and canvas size. Null canvases, cameras and nodes are skipped.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "framework/shell/STSortingOrderInfo.h"
#include "platform/core/AppFacts.h"

namespace eng {
class Camera;
class Canvas;
class Node;
}  // namespace eng

// Safe-area insets in canvas units: left and bottom are >= 0 (moved right, up),
// right and top are <= 0 (moved left, down).
struct STScreenOffsets {
  float m_fLeft = 0.0f;
  float m_fRight = 0.0f;
  float m_fTop = 0.0f;
  float m_fBottom = 0.0f;
  bool operator==(const STScreenOffsets&) const = default;
};

// Where one UI rect goes: anchors, pivot, size (anchors collapsed, so the size
// delta is the size) and anchored position.
struct STRectLayout {
  glm::vec2 m_stAnchorMin{0.5f};
  glm::vec2 m_stAnchorMax{0.5f};
  glm::vec2 m_stPivot{0.5f};
  glm::vec2 m_stSize{0.0f};
  glm::vec2 m_stAnchoredPos{0.0f};
};

// What the layout reads from the scene manager.
struct STScreenLayoutInfo {
  glm::vec2 m_stCanvasSize{720.0f, 1280.0f};
  glm::vec3 m_stCanvasScale{1.0f};
  STScreenOffsets m_stUIOffsets;
  STScreenOffsets m_stObjOffsets;
  float m_fPlaneDistance = 5.0f;
  bool m_bIsIgnoreVBlind = true;
  bool m_bIsIgnoreHBlind = false;
  // The camera of canvases other than "ObjCanvas" (falls back to m_pMainCamera).
  eng::Camera* m_pSubUICamera = nullptr;
  // The root scene's main camera (the object canvas always renders with it).
  eng::Camera* m_pMainCamera = nullptr;
  // The scene's own UI and object canvases: they keep their authored plane distance.
  eng::Canvas* m_pSubUICanvas = nullptr;
  eng::Canvas* m_pSubObjCanvas = nullptr;
};

class CScreenLayout {
 public:
  static constexpr glm::vec2 DESIGN_SIZE{720.0f, 1280.0f};
  static constexpr float WORLD_PLANE_HEIGHT = 12.8f;
  static constexpr int UI_CAMERA_DEPTH = 50;
  static constexpr int MAIN_CAMERA_DEPTH = -50;
  static constexpr int POPUP_CANVAS_ORDER_OFFSET = 127;
  static constexpr int TOPMOST_CANVAS_ORDER_OFFSET = 255;

  // --- pure maths -------------------------------------------------------------
  // Canvas units of a screen of `a_stScreen` pixels (the design area expanded).
  static glm::vec2 CanvasSizeFor(glm::vec2 a_stScreen);
  // The safe-area insets of a screen in canvas units of `a_stCanvasSize`. An
  // empty screen gives no insets.
  static STScreenOffsets OffsetsFor(const eng::SafeArea& a_stSafeArea, glm::vec2 a_stScreen,
                                    glm::vec2 a_stCanvasSize);
  // The edges the edge roots hang from: the safe-area insets, pushed further in
  // to the inner edge of each blind the switches leave on. On a 960 x 1280
  // canvas with the side blinds on, left and right are at least 120 and -120.
  static STScreenOffsets VisibleOffsets(const STScreenOffsets& a_stOffsets, glm::vec2 a_stCanvasSize,
                                        bool a_bIsIgnoreHBlind, bool a_bIsIgnoreVBlind);
  // The layout of a root child of a canvas by its name; nullopt for names the
  // layout leaves alone ("DebugLogPopup" has its own, below).
  static std::optional<STRectLayout> ChildLayout(std::string_view a_oName, glm::vec2 a_stCanvasSize,
                                                 const STScreenOffsets& a_stUIOffsets);
  static STRectLayout DebugLogPopupLayout();
  // The layout of a blind image ("LeftBlindImg"...), nullopt for other names.
  static std::optional<STRectLayout> BlindLayout(std::string_view a_oName, glm::vec2 a_stCanvasSize,
                                                 float a_fBottomUIOffset, bool a_bIsIgnoreHBlind,
                                                 bool a_bIsIgnoreVBlind);
  // Vertical field of view in degrees that shows the 12.8-unit plane at `a_fPlaneDistance`.
  static float MainCameraFieldOfView(float a_fPlaneDistance);
  // Local position of a root node of the scene by name; nullopt for names the layout leaves alone.
  static std::optional<glm::vec3> RootObjPos(std::string_view a_oName, glm::vec2 a_stCanvasSize,
                                             const STScreenOffsets& a_stObjOffsets);

  // --- applied to live objects --------------------------------------------------
  // Lays out a canvas: its root children, the blinds below "ScreenBlindUIs", its
  // camera, plane distance and scaler.
  static void SetupCanvas(eng::Canvas* a_pCanvas, const STScreenLayoutInfo& a_stInfo);
  // Sets the canvas to render in camera screen space (the camera follows from SetupCanvas).
  static void SetCameraSpace(eng::Canvas* a_pCanvas);
  static void SetupUICamera(eng::Camera* a_pCamera, float a_fPlaneDistance, bool a_bIsResetPos);
  static void SetupMainCamera(eng::Camera* a_pCamera, float a_fPlaneDistance, bool a_bIsResetPos);
  // The camera step after a scene's set-up: the UI camera draws the UI layer over
  // the world, and only the root scene's main camera is live and hears.
  static void SetupSceneCameras(eng::Camera* a_pSubUICamera, eng::Camera* a_pSubMainCamera, bool a_bIsExistsMainCamera,
                                bool a_bIsRootScene, const glm::vec4& a_stClearColor);
  // Popup and topmost canvases sort 127 and 255 above the UI canvas.
  static void SetupSortingOrders(eng::Canvas* a_pUICanvas, eng::Canvas* a_pPopupUICanvas,
                                 eng::Canvas* a_pTopmostUICanvas, eng::Canvas* a_pObjCanvas,
                                 const STSortingOrderInfo& a_stUIInfo, const STSortingOrderInfo& a_stObjInfo);
  // Places the scene's root nodes, found by name with `a_oFind`. A node the layout
  // needs and the scene lacks is logged (the scene is malformed) and skipped.
  static void SetupRootObjs(eng::Node* a_pSceneManagerNode, const std::function<eng::Node*(std::string_view)>& a_oFind,
                            const STScreenLayoutInfo& a_stInfo);
  // Canvas size and scale of the root UI canvas (when it renders in camera space)
  // and the safe-area offsets of the current screen (AppFacts).
  struct STOffsetsResult {
    std::optional<glm::vec2> m_stCanvasSize;
    std::optional<glm::vec3> m_stCanvasScale;
    std::optional<STScreenOffsets> m_stOffsets;  // set when a main camera exists
  };
  static STOffsetsResult SetupOffsets(eng::Canvas* a_pUICanvas, bool a_bIsExistsMainCamera,
                                      glm::vec2 a_stKnownCanvasSize);
};
