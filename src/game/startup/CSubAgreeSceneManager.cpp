/*
 * Shows the consent popup and reports its end to the base class through OnCloseAgreePopup. Both
 * overrides lead to ShowAgreePopup and differ only in the popup type they pass.
 */
#include "game/startup/CSubAgreeSceneManager.h"

#include "framework/shell/dialog/CAgreePopup.h"
#include "platform/core/Log.h"

void CSubAgreeSceneManager::ShowNormAgreePopup(const std::string& a_oServices, const std::string& a_oPrivacy) {
  ShowAgreePopup(a_oServices, a_oPrivacy, EAgreePopupType::NORM);
}

void CSubAgreeSceneManager::ShowEUAgreePopup(const std::string& a_oServicesURL, const std::string& a_oPrivacyURL) {
  ShowAgreePopup(a_oServicesURL, a_oPrivacyURL, EAgreePopupType::EU);
}

void CSubAgreeSceneManager::ShowAgreePopup(const std::string& a_oServices, const std::string& a_oPrivacy,
                                           EAgreePopupType a_eType) {
  eng::Node* pParent = SubNode(ENodeRef::POPUP_UI_ROOT);
  CAgreePopup* pPopup = CPopup::Create<CAgreePopup>("AgreePopup", CAgreePopup::OBJ_PATH, pParent, glm::vec3(0.0f));
  if (pPopup == nullptr) {
    // Without its template the consent cannot be asked; the chain must not stop here.
    eng::LogError("CSubAgreeSceneManager: the consent popup could not be made; going on without it");
    OnCloseAgreePopup();
    return;
  }
  // Filled before Show, so the popup appears with its texts and type already set.
  pPopup->Init(a_oServices, a_oPrivacy, a_eType);
  eng::Handle<CSubAgreeSceneManager> oSelf(this);
  pPopup->Show(nullptr, [oSelf](CPopup*) {
    // The scene may be gone by the time the popup closes, so the callback goes through a handle.
    if (CSubAgreeSceneManager* pSelf = oSelf.Get()) pSelf->OnCloseAgreePopup();
  });
}
