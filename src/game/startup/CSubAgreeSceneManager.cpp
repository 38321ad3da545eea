#include "game/startup/CSubAgreeSceneManager.h"

#include "platform/core/Log.h"

void CSubAgreeSceneManager::ShowNormAgreePopup(const std::string&, const std::string&) {
  eng::LogError("CSubAgreeSceneManager: no consent popup in this build");
  OnCloseAgreePopup();
}

void CSubAgreeSceneManager::ShowEUAgreePopup(const std::string&, const std::string&) {
  eng::LogError("CSubAgreeSceneManager: no consent popup in this build");
  OnCloseAgreePopup();
}
