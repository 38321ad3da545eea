// Layout of a scene's offsets, root nodes, canvases and cameras.
#include "framework/shell/base/CSceneManager.h"

// Placeholders until the layout rules land: a scene keeps its authored layout.
void CSceneManager::SetupOffsets() {}
void CSceneManager::SetupRootObjs() {}
void CSceneManager::SetupCanvas(eng::Canvas*) {}
void CSceneManager::SetupCamera() {}
void CSceneManager::SetupUICamera(eng::Camera*, bool) {}
void CSceneManager::SetupMainCamera(eng::Camera*, bool) {}
