/*
 * Builds a hidden logo under the UI root on waking, then reveals it and starts a timed change to
 * the start scene. The image handle links the two steps, and an empty one doesn't stop the scene
 * change.
 */
#include "game/startup/CSubSplashSceneManager.h"

#include "framework/shell/startup/CStartupFunc.h"
#include "platform/core/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

void CSubSplashSceneManager::Awake() {
  CSplashSceneManager::Awake();
  if (!IsInit) return;
  if (eng::Camera* pCamera = SubUICamera()) pCamera->backgroundColor = KCDefine::SS_COLOR_SPLASH_SM_BG;
  eng::Node* pParent = SubNode(ENodeRef::UI_ROOT);
  eng::Node* pLogo = eng::InstantiateTemplate(*GetNode()->GetWorld(), KCDefine::U_OBJ_P_IMG, pParent);
  if (pLogo == nullptr) return;
  pLogo->SetName("LogoImg");
  // A template without a RectTransform is placed by its local position instead.
  if (auto* pRect = pLogo->GetComponent<eng::RectTransform>()) {
    pRect->SetAnchoredPosition(glm::vec2(KCDefine::SS_POS_SPLASH_SM_LOGO_IMG));
  } else {
    pLogo->SetLocalPosition(KCDefine::SS_POS_SPLASH_SM_LOGO_IMG);
  }
  m_oSplashImg = pLogo->GetComponent<eng::Image>();
  if (m_oSplashImg.Get() != nullptr) m_oSplashImg->SetSprite(KCDefine::U_IMG_P_G_SPLASH);
  pLogo->SetActive(false);
}

void CSubSplashSceneManager::ShowSplash() {
  if (eng::Image* pImg = m_oSplashImg.Get()) {
    // The size is taken from the sprite while the logo is still hidden, so it never appears at the
    // template's size.
    pImg->SetNativeSize();
    pImg->GetNode()->SetActive(true);
  }
  StartRoutine(LoadStartScene());
}

eng::Routine CSubSplashSceneManager::LoadStartScene() {
  co_await eng::WaitSeconds(SPLASH_DURATION);
  CStartupFunc::LoadSingleScene(KCDefine::B_SCENE_NAME_START);
}
