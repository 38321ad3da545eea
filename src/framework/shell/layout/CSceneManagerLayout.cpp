// Layout of a scene's offsets, root nodes, canvases and cameras: the scene
// manager's side of CScreenLayout.
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/layout/CScreenLayout.h"
#include "platform/core/AppFacts.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace {

STScreenLayoutInfo LayoutInfo(const CSceneManager& a_oManager) {
  STScreenLayoutInfo stInfo;
  // Until the init scene has measured the canvas (SetupOffsets), the sizes are
  // zero: lay out for the current screen instead of collapsing every rect and
  // scaling the world objects to nothing.
  stInfo.m_stCanvasSize = CSceneManager::CanvasSize;
  if (stInfo.m_stCanvasSize.x <= 0.0f || stInfo.m_stCanvasSize.y <= 0.0f)
    stInfo.m_stCanvasSize = CScreenLayout::CanvasSizeFor(
        glm::vec2(static_cast<float>(eng::AppFacts::Instance().screenWidth), static_cast<float>(eng::AppFacts::Instance().screenHeight)));
  stInfo.m_stCanvasScale = CSceneManager::CanvasScale;
  if (stInfo.m_stCanvasScale == glm::vec3(0.0f)) {
    eng::Canvas* pUICanvas = CSceneManager::UICanvas.Get();
    stInfo.m_stCanvasScale = pUICanvas != nullptr ? pUICanvas->GetNode()->GetLocalScale() : glm::vec3(1.0f);
  }
  stInfo.m_stUIOffsets = {CSceneManager::LeftUIOffset, CSceneManager::RightUIOffset, CSceneManager::TopUIOffset,
                          CSceneManager::BottomUIOffset};
  stInfo.m_stObjOffsets = {CSceneManager::LeftObjOffset, CSceneManager::RightObjOffset, CSceneManager::TopObjOffset,
                           CSceneManager::BottomObjOffset};
  stInfo.m_fPlaneDistance = a_oManager.PlaneDistance();
  stInfo.m_bIsIgnoreVBlind = a_oManager.IsIgnoreVBlind();
  stInfo.m_bIsIgnoreHBlind = a_oManager.IsIgnoreHBlind();
  stInfo.m_pSubUICamera = a_oManager.SubUICamera();
  stInfo.m_pMainCamera = CSceneManager::MainCamera.Get();
  stInfo.m_pSubUICanvas = a_oManager.SubUICanvas();
  stInfo.m_pSubObjCanvas = a_oManager.SubObjCanvas();
  return stInfo;
}

}  // namespace

void CSceneManager::SetupOffsets() {
  auto stResult = CScreenLayout::SetupOffsets(UICanvas.Get(), IsExistsMainCamera(), CanvasSize);
  if (stResult.m_stCanvasSize) CanvasSize = *stResult.m_stCanvasSize;
  if (stResult.m_stCanvasScale) CanvasScale = *stResult.m_stCanvasScale;
  if (const auto& stOffsets = stResult.m_stOffsets) {
    LeftUIOffset = LeftObjOffset = stOffsets->m_fLeft;
    RightUIOffset = RightObjOffset = stOffsets->m_fRight;
    TopUIOffset = TopObjOffset = stOffsets->m_fTop;
    BottomUIOffset = BottomObjOffset = stOffsets->m_fBottom;
  }
}

void CSceneManager::SetupRootObjs() {
  eng::Scene* pScene = GetNode()->GetScene();
  CScreenLayout::SetupRootObjs(
      GetNode(), [pScene](std::string_view a_oName) { return pScene != nullptr ? pScene->FindNode(a_oName) : nullptr; },
      LayoutInfo(*this));
}

void CSceneManager::SetupCanvas(eng::Canvas* a_oCanvas) { CScreenLayout::SetupCanvas(a_oCanvas, LayoutInfo(*this)); }

void CSceneManager::SetupCamera() {
  CScreenLayout::SetCameraSpace(SubUICanvas());
  SetupCanvas(SubUICanvas());
  if (SubObjCanvas() != nullptr) {
    CScreenLayout::SetCameraSpace(SubObjCanvas());
    SetupCanvas(SubObjCanvas());
  }
  SetupUICamera(SubUICamera(), true);
  SetupMainCamera(SubMainCamera(), false);
  // The camera and sorting step that closes a scene's set-up. Nothing after this
  // point of the set-up touches cameras, listeners or the scene's canvas sorting
  // (the sub-scene step that follows switches the same listeners off), so it is
  // taken here, where root and sub-scenes both pass.
  CScreenLayout::SetupSceneCameras(SubUICamera(), SubMainCamera(), IsExistsMainCamera(), IsRootScene(), ClearColor());
  CScreenLayout::SetupSortingOrders(SubUICanvas(), SubPopupUICanvas(), SubTopmostUICanvas(), SubObjCanvas(),
                                    UICanvasSortingOrderInfo(), ObjCanvasSortingOrderInfo());
}

void CSceneManager::SetupUICamera(eng::Camera* a_oCamera, bool a_bIsResetPos) {
  CScreenLayout::SetupUICamera(a_oCamera, PlaneDistance(), a_bIsResetPos);
}

void CSceneManager::SetupMainCamera(eng::Camera* a_oCamera, bool a_bIsResetPos) {
  CScreenLayout::SetupMainCamera(a_oCamera, PlaneDistance(), a_bIsResetPos);
}
