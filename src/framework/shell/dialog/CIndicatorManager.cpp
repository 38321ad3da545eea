/*
 * Keeps one count of busy requests and turns it into device messages and a dimmed touch layer.
 * Show raises the count and puts up whichever parts are asked for; Close takes them down only when
 * the count reaches 0. Whether the layer is up is not stored here but read from the scene manager
 * by key, so the two cannot disagree.
 */
#include "framework/shell/dialog/CIndicatorManager.h"

#include <algorithm>
#include <climits>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"

namespace {

constexpr const char* SPINNER_NAME = "IndicatorSpinner";

eng::Node* BlindUIParent() {
  if (eng::Node* pRoot = CSceneManager::ScreenTopmostUIRoot.Get()) return pRoot;
  return CSceneManager::TopmostUIRoot();
}

}  // namespace

bool CIndicatorManager::IsShowBlindUI() const {
  return CSceneManager::GetTouchResponder(TOUCH_RESPONDER_KEY) != nullptr;
}

void CIndicatorManager::Show(bool a_bIsShowNativeIndicator, bool a_bIsShowBlindUI, bool a_bIsResetCount) {
  // Two plain shows give 2, so one close leaves 1 and the indicator stays. With the reset flag the
  // count becomes 1 whatever it was, and the next close hides it.
  m_nRefCount = a_bIsResetCount ? 1 : (m_nRefCount < INT_MAX ? m_nRefCount + 1 : INT_MAX);
  if (m_nRefCount <= 0) return;
  if (a_bIsShowNativeIndicator) SendIndicatorMsg(true);
  // Without this check a nested show would add a second layer and spinner. The native message has
  // already been sent by then.
  if (!a_bIsShowBlindUI || IsShowBlindUI()) return;

  eng::Node* pParent = BlindUIParent();
  if (pParent == nullptr) {
    eng::LogWarning("CIndicatorManager: no topmost UI root to dim yet");
    return;
  }
  CSceneManager::ShowTouchResponder(pParent, TOUCH_RESPONDER_KEY, KCDefine::U_DEF_COLOR_INDICATOR_BG, nullptr, true,
                                    0.0f, nullptr);
  // The turning spinner over the dimmed layer (the device draws its own native
  // indicator; this one is what a desktop run shows).
  eng::Node* pResponder = CSceneManager::GetTouchResponder(TOUCH_RESPONDER_KEY);
  eng::World* pWorld = pResponder != nullptr ? pResponder->GetWorld() : nullptr;
  // The path is checked first because the spinner is optional: without its template the dimmed
  // layer still blocks input.
  if (pWorld != nullptr && eng::ResolveResourcePath(KCDefine::U_OBJ_P_G_INDICATOR_SPINNER, {".json"})) {
    // As a child of the layer the spinner needs no handling of its own in Close.
    if (eng::Node* pSpinner = eng::InstantiateTemplate(*pWorld, KCDefine::U_OBJ_P_G_INDICATOR_SPINNER, pResponder)) {
      pSpinner->SetName(SPINNER_NAME);
    }
  }
}

void CIndicatorManager::Close(bool a_bIsResetCount) {
  // An extra close at 0 stays at 0 and goes on to repeat the hide steps.
  m_nRefCount = a_bIsResetCount ? 0 : std::max(0, m_nRefCount - 1);
  if (m_nRefCount > 0) return;
  SendIndicatorMsg(false);
  CSceneManager::CloseTouchResponder(TOUCH_RESPONDER_KEY, KCDefine::U_COLOR_TRANSPARENT, nullptr, 0.0f, nullptr);
}

void CIndicatorManager::SendIndicatorMsg(bool a_bIsShow) {
  if (m_oDeviceMsgSender == nullptr) return;
  m_oDeviceMsgSender->Send(CMD_INDICATOR, a_bIsShow ? "True" : "False", nullptr);
}
