/*
 * Computes where UI rects, blinds, scene roots and cameras go for a given canvas size, and writes
 * the results to the live objects. SetupOffsets measures the canvas and the safe area; its results
 * come back through STScreenLayoutInfo to SetupCanvas and SetupRootObjs, so measuring has to come
 * first. Both of those widen the insets with VisibleOffsets before they place anything on an edge.
 * Nodes are matched by name, and the name lists here must agree with the branches of the functions
 * that compute their layouts. No state is kept between calls.
 */
#include "framework/shell/layout/CScreenLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/shell/KCDefine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float HALF_W = CScreenLayout::DESIGN_SIZE.x / 2.0f;
constexpr float HALF_H = CScreenLayout::DESIGN_SIZE.y / 2.0f;

// The root children a canvas lays out, in the order they are looked for.
constexpr std::array<std::string_view, 14> CANVAS_CHILD_NAMES{
    "UIs",          "AnchorUIs",      "LeftUIs",          "RightUIs",     "TopUIs",         "BottomUIs",    "PopupUIs",
    "TopmostUIs",   "CanvasObjs",     "ScreenBlindUIs",   "ScreenPopupUIs", "ScreenTopmostUIs", "ScreenAbsUIs",
    "DebugLogPopup"};

// Each name here needs a branch in BlindLayout, because SetupCanvas dereferences that result
// unchecked.
constexpr std::array<std::string_view, 4> BLIND_IMG_NAMES{"LeftBlindImg", "RightBlindImg", "TopBlindImg",
                                                          "BottomBlindImg"};

// Leaves the anchors at their default of 0.5, so the position counts from the parent's centre,
// whatever the pivot is.
STRectLayout Centred(glm::vec2 a_stPivot, glm::vec2 a_stSize, glm::vec2 a_stPos) {
  STRectLayout stLayout;
  stLayout.m_stPivot = a_stPivot;
  stLayout.m_stSize = a_stSize;
  stLayout.m_stAnchoredPos = a_stPos;
  return stLayout;
}

// The size delta equals the size only while both anchors coincide, which holds for the layouts
// built in this file.
void Apply(eng::Node* a_pNode, const STRectLayout& a_stLayout) {
  auto* pRect = eng::RectTransform::Of(a_pNode);
  pRect->SetAnchors(a_stLayout.m_stAnchorMin, a_stLayout.m_stAnchorMax);
  pRect->SetPivot(a_stLayout.m_stPivot);
  pRect->SetSizeDelta(a_stLayout.m_stSize);
  pRect->SetAnchoredPosition(a_stLayout.m_stAnchoredPos);
}

void SetListenerEnabled(eng::Camera* a_pCamera, bool a_bIsEnabled) {
  if (auto* pListener = a_pCamera->GetNode()->GetComponent<eng::AudioListener>()) pListener->SetEnabled(a_bIsEnabled);
}

void SetupCameraCommon(eng::Camera* a_pCamera, float a_fPlaneDistance, bool a_bIsResetPos) {
  eng::Node* pNode = a_pCamera->GetNode();
  // Puts the plane z = 0 exactly the plane distance in front of an unrotated camera: a distance of
  // 5 gives z = -5.
  if (a_bIsResetPos) pNode->SetPosition(glm::vec3(0.0f, 0.0f, -a_fPlaneDistance));
  pNode->SetLocalScale(glm::vec3(1.0f));
  a_pCamera->farClip = 5000.0f;
}

glm::vec4 ToVec4(const STRect& a_stRect) {
  return {a_stRect.m_fX, a_stRect.m_fY, a_stRect.m_fWidth, a_stRect.m_fHeight};
}

}  // namespace

// Expand uses the smaller of the two axis ratios, so neither side falls below the design size. A
// 1536 x 2048 screen has ratios 2.13 and 1.6; dividing by 1.6 gives a 960 x 1280 canvas.
glm::vec2 CScreenLayout::CanvasSizeFor(glm::vec2 a_stScreen) {
  float fFactor = eng::CanvasScaler::ComputeScaleFactor(eng::ScaleMode::ScaleWithScreenSize, 1.0f, DESIGN_SIZE,
                                                        eng::ScreenMatchMode::Expand, 0.0f, a_stScreen);
  return a_stScreen / fFactor;
}

// Each inset is taken as a fraction of the screen and then scaled to the canvas, with y counted
// from the bottom. On a 1080 x 2340 screen with a 720 x 1560 canvas, a safe area at y = 60 and
// 2160 high gives bottom 60 / 2340 x 1560 = 40 and top -(120 / 2340) x 1560 = -80.
STScreenOffsets CScreenLayout::OffsetsFor(const eng::SafeArea& a_stSafeArea, glm::vec2 a_stScreen,
                                          glm::vec2 a_stCanvasSize) {
  STScreenOffsets stOffsets;
  if (a_stScreen.x <= 0.0f || a_stScreen.y <= 0.0f) return stOffsets;
  float fLeft = a_stSafeArea.x / a_stScreen.x;
  float fRight = (a_stScreen.x - (a_stSafeArea.x + a_stSafeArea.width)) / a_stScreen.x;
  float fTop = (a_stScreen.y - (a_stSafeArea.y + a_stSafeArea.height)) / a_stScreen.y;
  float fBottom = a_stSafeArea.y / a_stScreen.y;
  stOffsets.m_fLeft = fLeft * a_stCanvasSize.x;
  stOffsets.m_fRight = -fRight * a_stCanvasSize.x;
  stOffsets.m_fTop = -fTop * a_stCanvasSize.y;
  stOffsets.m_fBottom = fBottom * a_stCanvasSize.y;
  return stOffsets;
}

STScreenOffsets CScreenLayout::VisibleOffsets(const STScreenOffsets& a_stOffsets, glm::vec2 a_stCanvasSize,
                                              bool a_bIsIgnoreHBlind, bool a_bIsIgnoreVBlind) {
  // The clamp to 0 keeps a canvas smaller than the design area from giving a negative blind width,
  // which would turn the comparisons below around.
  float fHX = a_bIsIgnoreHBlind ? 0.0f : std::max(0.0f, (a_stCanvasSize.x - DESIGN_SIZE.x) / 2.0f);
  float fVY = a_bIsIgnoreVBlind ? 0.0f : std::max(0.0f, (a_stCanvasSize.y - DESIGN_SIZE.y) / 2.0f);
  STScreenOffsets stOffsets = a_stOffsets;
  // Further in means larger for left and bottom but smaller for right and top, hence max and min.
  // With a blind of 120, a left inset of 50 becomes 120 and one of 150 stays.
  stOffsets.m_fLeft = std::max(stOffsets.m_fLeft, fHX);
  stOffsets.m_fRight = std::min(stOffsets.m_fRight, -fHX);
  stOffsets.m_fTop = std::min(stOffsets.m_fTop, -fVY);
  stOffsets.m_fBottom = std::max(stOffsets.m_fBottom, fVY);
  return stOffsets;
}

// Positions are relative to the canvas centre. The edge roots have no thickness across their edge
// and start at the design area's lower or left end along it, so their children count from there.
// On a 960 wide canvas with a left edge of 120, "LeftUIs" lands at x = 120 - 480 = -360, the left
// side of the design strip.
std::optional<STRectLayout> CScreenLayout::ChildLayout(std::string_view a_oName, glm::vec2 a_stCanvasSize,
                                                       const STScreenOffsets& a_stUIOffsets) {
  const float W = a_stCanvasSize.x, H = a_stCanvasSize.y;
  if (a_oName == "LeftUIs") return Centred({0, 0}, {0, DESIGN_SIZE.y}, {a_stUIOffsets.m_fLeft - W / 2, -HALF_H});
  if (a_oName == "RightUIs") return Centred({1, 0}, {0, DESIGN_SIZE.y}, {a_stUIOffsets.m_fRight + W / 2, -HALF_H});
  if (a_oName == "TopUIs") return Centred({0, 1}, {DESIGN_SIZE.x, 0}, {-HALF_W, a_stUIOffsets.m_fTop + H / 2});
  if (a_oName == "BottomUIs") return Centred({0, 0}, {DESIGN_SIZE.x, 0}, {-HALF_W, a_stUIOffsets.m_fBottom - H / 2});
  if (a_oName == "UIs" || a_oName == "CanvasObjs") return Centred({0.5f, 0.5f}, DESIGN_SIZE, {0, 0});
  if (a_oName == "AnchorUIs" || a_oName == "ScreenBlindUIs") return Centred({0.5f, 0.5f}, a_stCanvasSize, {0, 0});
  if (a_oName == "ScreenPopupUIs" || a_oName == "ScreenTopmostUIs" || a_oName == "ScreenAbsUIs")
    return Centred({0.5f, 0.5f}, {0, 0}, {0, 0});
  // A point at the design area's lower left corner, (-360, -640), where the three screen roots
  // above sit at the centre.
  if (a_oName == "PopupUIs" || a_oName == "TopmostUIs") return Centred({0.5f, 0.5f}, {0, 0}, {-HALF_W, -HALF_H});
  // "DebugLogPopup" ends here too, so SetupCanvas has to handle it before it asks for a child
  // layout.
  return std::nullopt;
}

STRectLayout CScreenLayout::DebugLogPopupLayout() {
  STRectLayout stLayout;
  stLayout.m_stAnchorMin = stLayout.m_stAnchorMax = KCDefine::B_ANCHOR_TOP_LEFT;
  stLayout.m_stPivot = {0.5f, 0.5f};
  stLayout.m_stAnchoredPos = KCDefine::U_POS_DEBUG_C_DEBUG_LOG_POPUP;
  return stLayout;
}

// Each blind is as large as the canvas, is anchored to its own edge and has its pivot on its inner
// side, so the anchored position is how far it reaches in. On a 960 wide canvas the left blind
// covers the first 120 units. An ignored side gives 0, which leaves the blind just outside the
// canvas.
std::optional<STRectLayout> CScreenLayout::BlindLayout(std::string_view a_oName, glm::vec2 a_stCanvasSize,
                                                       float a_fBottomUIOffset, bool a_bIsIgnoreHBlind,
                                                       bool a_bIsIgnoreVBlind) {
  float fHX = a_bIsIgnoreHBlind ? 0.0f : (a_stCanvasSize.x - DESIGN_SIZE.x) / 2.0f;
  float fVY = a_bIsIgnoreVBlind ? 0.0f : (a_stCanvasSize.y - DESIGN_SIZE.y) / 2.0f;
  STRectLayout stLayout;
  stLayout.m_stSize = a_stCanvasSize;
  if (a_oName == "LeftBlindImg") {
    stLayout.m_stPivot = {1.0f, 0.5f};
    stLayout.m_stAnchorMin = stLayout.m_stAnchorMax = {0.0f, 0.5f};
    stLayout.m_stAnchoredPos = {fHX, 0.0f};
  } else if (a_oName == "RightBlindImg") {
    stLayout.m_stPivot = {0.0f, 0.5f};
    stLayout.m_stAnchorMin = stLayout.m_stAnchorMax = {1.0f, 0.5f};
    stLayout.m_stAnchoredPos = {-fHX, 0.0f};
  } else if (a_oName == "TopBlindImg") {
    stLayout.m_stPivot = {0.5f, 0.0f};
    stLayout.m_stAnchorMin = stLayout.m_stAnchorMax = {0.5f, 1.0f};
    stLayout.m_stAnchoredPos = {0.0f, -fVY};
  } else if (a_oName == "BottomBlindImg") {
    stLayout.m_stPivot = {0.5f, 1.0f};
    stLayout.m_stAnchorMin = stLayout.m_stAnchorMax = {0.5f, 0.0f};
    // Equals the larger of the bottom inset and fVY, so this blind covers the inset even when
    // vertical blinds are ignored: inset 40 with fVY 0 gives 40, inset 40 with fVY 100 gives 100.
    stLayout.m_stAnchoredPos = {0.0f, a_fBottomUIOffset + std::max(0.0f, fVY - a_fBottomUIOffset)};
  } else {
    return std::nullopt;
  }
  return stLayout;
}

// Half the plane height over the distance is the tangent of half the angle: at distance 5,
// atan(6.4 / 5) is about 52 degrees, so the view is about 104. The distance must be above 0.
float CScreenLayout::MainCameraFieldOfView(float a_fPlaneDistance) {
  return glm::degrees(2.0f * std::atan((WORLD_PLANE_HEIGHT / 2.0f) / a_fPlaneDistance));
}

// Unlike the edge roots in ChildLayout, these sit at the middle of their edge, with the other axis
// at 0. On a 960 wide canvas with a right edge of -120, "RightObjs" lands at x = 360.
std::optional<glm::vec3> CScreenLayout::RootObjPos(std::string_view a_oName, glm::vec2 a_stCanvasSize,
                                                   const STScreenOffsets& a_stObjOffsets) {
  const float W = a_stCanvasSize.x, H = a_stCanvasSize.y;
  if (a_oName == "LeftObjs") return glm::vec3(a_stObjOffsets.m_fLeft - W / 2, 0, 0);
  if (a_oName == "RightObjs") return glm::vec3(a_stObjOffsets.m_fRight + W / 2, 0, 0);
  if (a_oName == "TopObjs") return glm::vec3(0, a_stObjOffsets.m_fTop + H / 2, 0);
  if (a_oName == "BottomObjs") return glm::vec3(0, a_stObjOffsets.m_fBottom - H / 2, 0);
  for (std::string_view oName :
       {"Base", "UIRoot", "ObjRoot", "Objs", "AnchorObjs", "UIs", "PopupUIs", "TopmostUIs", "CanvasObjs"})
    if (a_oName == oName) return glm::vec3(0.0f);
  return std::nullopt;
}

void CScreenLayout::SetupCanvas(eng::Canvas* a_pCanvas, const STScreenLayoutInfo& a_stInfo) {
  if (a_pCanvas == nullptr) return;
  eng::Node* pNode = a_pCanvas->GetNode();
  // Only the children use these widened edges; the blinds further down get the plain bottom inset,
  // as BlindLayout works out the blind widths itself.
  const STScreenOffsets stEdges = VisibleOffsets(a_stInfo.m_stUIOffsets, a_stInfo.m_stCanvasSize,
                                                 a_stInfo.m_bIsIgnoreHBlind, a_stInfo.m_bIsIgnoreVBlind);
  for (std::string_view oName : CANVAS_CHILD_NAMES) {
    eng::Node* pChild = pNode->Find(oName);
    if (pChild == nullptr) continue;
    if (oName == "DebugLogPopup") {
      Apply(pChild, DebugLogPopupLayout());
      continue;
    }
    // Dereferencing is valid because ChildLayout knows every other name in CANVAS_CHILD_NAMES. A
    // name added there without a branch would dereference an empty optional.
    Apply(pChild, *ChildLayout(oName, a_stInfo.m_stCanvasSize, stEdges));
    pChild->SetLocalEulerAngles(glm::vec3(0.0f));
    if (oName != "ScreenBlindUIs") continue;
    // In the editor the blinds are still laid out but drawn transparent, so what lies outside the
    // design strip remains visible.
    eng::Color stBlindColor = eng::AppFacts::Instance().isEditor ? eng::Color::FromVec4(KCDefine::U_COLOR_TRANSPARENT)
                                                  : eng::Color::FromVec4(KCDefine::U_DEF_COLOR_BLIND_UI);
    for (std::string_view oBlindName : BLIND_IMG_NAMES) {
      eng::Node* pBlind = pChild->FindInSubtree(oBlindName);
      if (pBlind == nullptr) continue;
      if (auto* pImg = pBlind->GetComponent<eng::Image>()) pImg->SetColor(stBlindColor);
      Apply(pBlind, *BlindLayout(oBlindName, a_stInfo.m_stCanvasSize, a_stInfo.m_stUIOffsets.m_fBottom,
                                 a_stInfo.m_bIsIgnoreHBlind, a_stInfo.m_bIsIgnoreVBlind));
    }
  }

  eng::Camera* pCamera = nullptr;
  if (pNode->GetName() == "ObjCanvas")
    pCamera = a_stInfo.m_pMainCamera;
  else
    pCamera = a_stInfo.m_pSubUICamera != nullptr ? a_stInfo.m_pSubUICamera : a_stInfo.m_pMainCamera;
  a_pCanvas->worldCamera = pCamera;

  // The two canvases excluded here also keep their sorting layer, which SetupSortingOrders sets
  // for the UI and object canvases it is given.
  if (a_pCanvas != a_stInfo.m_pSubUICanvas && a_pCanvas != a_stInfo.m_pSubObjCanvas &&
      a_pCanvas->renderMode == eng::RenderMode::ScreenSpaceCamera) {
    a_pCanvas->planeDistance = a_stInfo.m_fPlaneDistance;
    a_pCanvas->sortingLayerName = "Default";
  }

  a_pCanvas->pixelPerfect = false;
  if (auto* pScaler = pNode->GetComponent<eng::CanvasScaler>()) {
    // Only these two are forced to scale with the screen. A canvas with another name keeps its
    // authored mode, and gets the design resolution only if that mode already scales.
    if (pNode->GetName() == "Canvas" || pNode->GetName() == "ObjCanvas")
      pScaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    if (pScaler->uiScaleMode == eng::ScaleMode::ScaleWithScreenSize) {
      pScaler->screenMatchMode = eng::ScreenMatchMode::Expand;
      pScaler->referenceResolution = DESIGN_SIZE;
      pScaler->referencePixelsPerUnit = 1.0f;
    }
  }
  // Comes last so that the update works with the camera, plane distance and scaler values set
  // above.
  a_pCanvas->UpdateCanvas();
}

// Call this before SetupCanvas and SetupOffsets: the first sets the plane distance, and the second
// measures the canvas, only in this render mode.
void CScreenLayout::SetCameraSpace(eng::Canvas* a_pCanvas) {
  if (a_pCanvas != nullptr) a_pCanvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
}

void CScreenLayout::SetupUICamera(eng::Camera* a_pCamera, float a_fPlaneDistance, bool a_bIsResetPos) {
  if (a_pCamera == nullptr) return;
  SetupCameraCommon(a_pCamera, a_fPlaneDistance, a_bIsResetPos);
  // Only the UI camera has its rotation reset; SetupMainCamera leaves the main camera's as it is.
  a_pCamera->GetNode()->SetLocalEulerAngles(glm::vec3(0.0f));
  a_pCamera->nearClip = 0.1f;
  a_pCamera->viewportRect = ToVec4(KCDefine::U_RECT_UI_CAMERA);
  a_pCamera->depth = static_cast<float>(UI_CAMERA_DEPTH);
  a_pCamera->orthographic = true;
  // The orthographic size is half the visible height, so 6.4 shows the whole 12.8-unit plane.
  a_pCamera->orthographicSize = WORLD_PLANE_HEIGHT / 2.0f;
}

void CScreenLayout::SetupMainCamera(eng::Camera* a_pCamera, float a_fPlaneDistance, bool a_bIsResetPos) {
  if (a_pCamera == nullptr) return;
  SetupCameraCommon(a_pCamera, a_fPlaneDistance, a_bIsResetPos);
  a_pCamera->nearClip = 0.01f;
  a_pCamera->viewportRect = ToVec4(KCDefine::U_RECT_MAIN_CAMERA);
  a_pCamera->depth = static_cast<float>(MAIN_CAMERA_DEPTH);
  a_pCamera->orthographic = false;
  a_pCamera->fieldOfView = MainCameraFieldOfView(a_fPlaneDistance);
}

void CScreenLayout::SetupSceneCameras(eng::Camera* a_pSubUICamera, eng::Camera* a_pSubMainCamera,
                                      bool a_bIsExistsMainCamera, bool a_bIsRootScene,
                                      const glm::vec4& a_stClearColor) {
  if (a_pSubUICamera != nullptr) {
    a_pSubUICamera->backgroundColor = a_stClearColor;
    int nMask = 0;
    // The list holds layer indices, not bits: layers 0 and 5 would give 1 | 32 = 33.
    for (int nLayer : KCDefine::U_DEF_LAYER_MASK_UI_CAMERA) nMask |= 1 << nLayer;
    a_pSubUICamera->cullingMask = nMask;
    SetListenerEnabled(a_pSubUICamera, false);
    // Clearing depth alone keeps the picture of the cameras drawn earlier, such as the main camera
    // at depth -50, beneath the UI.
    a_pSubUICamera->clearFlags = eng::CameraClear::DepthOnly;
    a_pSubUICamera->GetNode()->SetActive(true);
  }
  // Without an existing main camera the scene's own one is left untouched, so it isn't switched
  // off with nothing to replace it.
  if (a_bIsExistsMainCamera && a_pSubMainCamera != nullptr) {
    SetListenerEnabled(a_pSubMainCamera, a_bIsRootScene);
    a_pSubMainCamera->GetNode()->SetActive(a_bIsRootScene);
  }
}

void CScreenLayout::SetupSortingOrders(eng::Canvas* a_pUICanvas, eng::Canvas* a_pPopupUICanvas,
                                       eng::Canvas* a_pTopmostUICanvas, eng::Canvas* a_pObjCanvas,
                                       const STSortingOrderInfo& a_stUIInfo, const STSortingOrderInfo& a_stObjInfo) {
  // Popup and topmost canvases share the UI canvas's layer and differ by offset alone: a UI order
  // of 10 puts them at 137 and 265. Content inside the UI canvas must stay less than 127 above its
  // order to remain under popups.
  auto SetSorting = [&](eng::Canvas* a_pCanvas, int a_nOffset) {
    if (a_pCanvas == nullptr) return;
    a_pCanvas->overrideSorting = true;
    a_pCanvas->pixelPerfect = false;
    a_pCanvas->sortingLayerName = a_stUIInfo.m_oLayer;
    a_pCanvas->sortingOrder = a_stUIInfo.m_nOrder + a_nOffset;
  };
  SetSorting(a_pPopupUICanvas, POPUP_CANVAS_ORDER_OFFSET);
  SetSorting(a_pTopmostUICanvas, TOPMOST_CANVAS_ORDER_OFFSET);
  if (a_pUICanvas != nullptr) {
    a_pUICanvas->sortingLayerName = a_stUIInfo.m_oLayer;
    a_pUICanvas->sortingOrder = a_stUIInfo.m_nOrder;
  }
  // The object canvas takes its layer and order from its own settings, independent of the UI's.
  if (a_pObjCanvas != nullptr) {
    a_pObjCanvas->sortingLayerName = a_stObjInfo.m_oLayer;
    a_pObjCanvas->sortingOrder = a_stObjInfo.m_nOrder;
  }
}

void CScreenLayout::SetupRootObjs(eng::Node* a_pSceneManagerNode,
                                  const std::function<eng::Node*(std::string_view)>& a_oFind,
                                  const STScreenLayoutInfo& a_stInfo) {
  auto Reset = [](eng::Node* a_pNode, const glm::vec3& a_stScale) {
    a_pNode->SetLocalScale(a_stScale);
    a_pNode->SetLocalEulerAngles(glm::vec3(0.0f));
  };
  if (a_pSceneManagerNode != nullptr) {
    Reset(a_pSceneManagerNode, glm::vec3(1.0f));
    a_pSceneManagerNode->SetLocalPosition(glm::vec3(0.0f));
  }
  constexpr std::array<std::string_view, 14> REQUIRED{"Base",     "UIRoot",    "ObjRoot",  "Objs",     "AnchorObjs",
                                                       "LeftObjs", "RightObjs", "TopObjs",  "BottomObjs", "UIs",
                                                       "PopupUIs", "TopmostUIs", "CanvasObjs", "ObjCanvasRoot"};
  // Uses the object offsets, where SetupCanvas uses the UI offsets; the two may differ.
  const STScreenOffsets stEdges = VisibleOffsets(a_stInfo.m_stObjOffsets, a_stInfo.m_stCanvasSize,
                                                 a_stInfo.m_bIsIgnoreHBlind, a_stInfo.m_bIsIgnoreVBlind);
  for (std::string_view oName : REQUIRED) {
    eng::Node* pNode = a_oFind(oName);
    if (pNode == nullptr) {
      // "ObjCanvasRoot" is optional, so its absence isn't logged.
      if (oName != "ObjCanvasRoot")
        eng::LogError("Screen layout: the scene has no node \"" + std::string(oName) + "\"; it is left out");
      continue;
    }
    // RootObjPos has no entry for this name, so its position is reset here.
    if (oName == "ObjCanvasRoot") {
      Reset(pNode, glm::vec3(1.0f));
      pNode->SetLocalPosition(glm::vec3(0.0f));
      continue;
    }
    bool bIsUI = oName == "UIs" || oName == "PopupUIs" || oName == "TopmostUIs" || oName == "CanvasObjs";
    // "ObjRoot" takes the canvas scale, so that positions below it can be given in canvas units.
    // Its rotation is left alone, and the UI roots keep both scale and rotation.
    if (oName == "ObjRoot")
      pNode->SetLocalScale(a_stInfo.m_stCanvasScale);
    else if (!bIsUI)
      Reset(pNode, glm::vec3(1.0f));
    // For the UI roots this also resets the anchored position their canvas gave them
    // ("PopupUIs" ends centred, so popups placed at the origin sit mid-screen).
    if (auto stPos = RootObjPos(oName, a_stInfo.m_stCanvasSize, stEdges))
      pNode->SetLocalPosition(*stPos);
  }
}

// A field stays empty when it couldn't be measured, so the caller must keep its earlier value
// rather than read it as zero.
CScreenLayout::STOffsetsResult CScreenLayout::SetupOffsets(eng::Canvas* a_pUICanvas, bool a_bIsExistsMainCamera,
                                                           glm::vec2 a_stKnownCanvasSize) {
  STOffsetsResult stResult;
  glm::vec2 stCanvasSize = a_stKnownCanvasSize;
  if (a_pUICanvas != nullptr && a_pUICanvas->renderMode == eng::RenderMode::ScreenSpaceCamera) {
    // Brings the rect up to date before its size and scale are read; otherwise they could come
    // from an earlier screen size.
    a_pUICanvas->UpdateCanvas();
    stCanvasSize = a_pUICanvas->GetRectTransform()->GetSize();
    stResult.m_stCanvasSize = stCanvasSize;
    stResult.m_stCanvasScale = a_pUICanvas->GetNode()->GetLocalScale();
  }
  if (a_bIsExistsMainCamera) {
    const eng::AppFacts& stApp = eng::AppFacts::Instance();
    glm::vec2 stScreen(static_cast<float>(stApp.screenWidth), static_cast<float>(stApp.screenHeight));
    // Uses the size just measured, or the caller's known size when the canvas is null or not in
    // camera space.
    stResult.m_stOffsets = OffsetsFor(stApp.safeArea, stScreen, stCanvasSize);
  }
  return stResult;
}
