/*
 * Creates toasts ahead of time and lets them on screen one by one. Show builds a toast, hides it
 * and appends a handle to the queue; Update takes from the front whenever the screen is free. The
 * flag m_bIsEnableShow and the handle m_oShowingToast together say whether the screen is taken,
 * and the close callback releases it.
 */
#include "framework/shell/dialog/CToastPopupManager.h"

#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Log.h"

namespace {

eng::Node* ToastParent() {
  if (eng::Node* pRoot = CSceneManager::ScreenTopmostUIRoot.Get()) return pRoot;
  return CSceneManager::TopmostUIRoot();
}

}  // namespace

void CToastPopupManager::Show(const std::string& a_oMsg, float a_fDuration) {
  Show(a_oMsg, KCDefine::B_POS_POPUP, a_fDuration);
}

void CToastPopupManager::Show(const std::string& a_oMsg, const glm::vec3& a_stPos, float a_fDuration) {
  CToastPopup* pToast = CreateToastPopup(a_oMsg, a_stPos, a_fDuration);
  if (pToast == nullptr) return;
  // Creation and Init run while the node is still active; it is then switched off until its turn
  // comes.
  pToast->GetNode()->SetActive(false);
  m_oToastPopupList.emplace_back(pToast);
}

CToastPopup* CToastPopupManager::CreateToastPopup(const std::string& a_oMsg, float a_fDuration) {
  // Both Show overloads end in the overload with a position, so overriding this one alone does not
  // change what they create.
  return CreateToastPopup(a_oMsg, KCDefine::B_POS_POPUP, a_fDuration);
}

CToastPopup* CToastPopupManager::CreateToastPopup(const std::string& a_oMsg, const glm::vec3& a_stPos,
                                                  float a_fDuration) {
  eng::Node* pParent = ToastParent();
  if (pParent == nullptr) {
    eng::LogWarning("CToastPopupManager: no topmost UI root for the toast '" + a_oMsg + "'");
    return nullptr;
  }
  CToastPopup* pToast = CPopup::Create<CToastPopup>(OBJ_NAME, OBJ_PATH, pParent, a_stPos);
  if (pToast != nullptr) pToast->Init(a_oMsg, a_fDuration);
  return pToast;
}

void CToastPopupManager::Update() {
  CSingleton::Update();
  // A toast that went without closing (its node destroyed) frees the screen too.
  if (!m_bIsEnableShow && m_oShowingToast.Get() == nullptr) m_bIsEnableShow = true;
  // Dead entries are skipped within the same frame. The loop normally stops after one live toast,
  // because showing it clears the flag.
  while (m_bIsEnableShow && !m_oToastPopupList.empty()) {
    eng::Handle<CToastPopup> oToast = m_oToastPopupList.front();
    m_oToastPopupList.pop_front();
    CToastPopup* pToast = oToast.Get();
    if (pToast == nullptr || pToast->IsDestroy) continue;  // gone with its scene
    // The flag and handle are set before Show, so that a close callback finds them already in
    // place.
    m_bIsEnableShow = false;
    m_oShowingToast = oToast;
    pToast->GetNode()->SetActive(true);
    eng::Handle<CToastPopupManager> oSelf(this);
    pToast->Show(nullptr, [oSelf, oToast](CPopup*) {
      CToastPopupManager* pSelf = oSelf.Get();
      // The comparison keeps a late close of an earlier toast from freeing the screen while
      // another one is showing.
      if (pSelf != nullptr && pSelf->m_oShowingToast == oToast) pSelf->m_bIsEnableShow = true;
    });
  }
}
