#include "framework/shell/dialog/CToastPopupManager.h"

void CToastPopupManager::Show(const std::string&, float) {}
void CToastPopupManager::Show(const std::string&, const glm::vec3&, float) {}
CToastPopup* CToastPopupManager::CreateToastPopup(const std::string&, float) { return nullptr; }
CToastPopup* CToastPopupManager::CreateToastPopup(const std::string&, const glm::vec3&, float) { return nullptr; }
void CToastPopupManager::Update() {}
