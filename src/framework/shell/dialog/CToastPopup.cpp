#include "framework/shell/dialog/CToastPopup.h"

#include <algorithm>
#include <cmath>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* MSG_TEXT_NAME = "MsgText";
constexpr const char* BG_IMG_NAME = "BGImg";
constexpr glm::vec2 BG_PADDING{88.0f, 40.0f};

// The toast's own hook: it takes only the toast off the stack.
void RemoveToastOnly(CComponent* a_oComponent) {
  if (CNavStackManager::IsCreated()) CNavStackManager::Inst().RemoveComponentOnly(a_oComponent);
}

}  // namespace

void CToastPopup::Awake() {
  // The popup base puts every popup on the stack when it is made (and applies
  // its time scale); a queued toast is neither on the stack nor changes the time.
  const float fTimeScale = eng::Time::Instance().TimeScale();
  IsIgnoreNavStackEvent = true;
  CPopup::Awake();
  IsIgnoreNavStackEvent = true;
  if (CNavStackManager::IsCreated()) CNavStackManager::Inst().RemoveComponentOnly(this);
  NavStackCallback = nullptr;
  eng::Time::Instance().SetTimeScale(fTimeScale);

  if (eng::Node* pContents = ContentsRoot()) {
    if (eng::Node* pMsg = pContents->FindInSubtree(MSG_TEXT_NAME)) m_oMsgText = pMsg->GetComponent<eng::Text>();
  }
  // Touches go through to what lies beneath.
  if (eng::Image* pImg = PopupBGImg()) pImg->SetRaycastTarget(false);
}

void CToastPopup::Init(const std::string& a_oMsg, float a_fDuration) {
  m_oMsg = a_oMsg;
  m_fDuration = a_fDuration;
  if (eng::Node* pContents = ContentsRoot()) {
    if (auto* pRect = eng::RectTransform::Of(pContents)) pRect->SetSizeDelta(PopupCanvasSize());
  }
  eng::Text* pText = m_oMsgText.Get();
  if (pText == nullptr) return;
  pText->SetText(a_oMsg);
  // The message wraps at its template width; the strip behind it ("BGImg") fits it.
  auto* pRect = eng::RectTransform::Of(pText->GetNode());
  if (pRect == nullptr) return;
  if (m_fMaxMsgWidth <= 0.0f) m_fMaxMsgWidth = pRect->GetSize().x;
  const float fWidth = std::min(std::ceil(pText->GetPreferredWidth()) + 2.0f, m_fMaxMsgWidth);
  pRect->SetSizeDelta({fWidth, pRect->GetSizeDelta().y});
  pRect->UpdateLayout();
  const float fHeight = std::ceil(pText->GetPreferredHeight());
  pRect->SetSizeDelta({fWidth, fHeight});
  eng::Node* pBG = ContentsRoot() != nullptr ? ContentsRoot()->FindInSubtree(BG_IMG_NAME) : nullptr;
  if (auto* pBGRect = pBG != nullptr ? eng::RectTransform::Of(pBG) : nullptr) {
    pBGRect->SetSizeDelta({fWidth + BG_PADDING.x, fHeight + BG_PADDING.y});
  }
}

void CToastPopup::Show(Callback a_oShowCallback, Callback a_oCloseCallback) {
  if (IsDestroy || IsDestroyRequested() || IsShow() || IsClose()) return;
  const float fTimeScale = eng::Time::Instance().TimeScale();
  ShowTimeScale = fTimeScale;
  CloseTimeScale = fTimeScale;
  CNavStackManager::Inst().AddComponent(this);
  NavStackCallback = RemoveToastOnly;
  CPopup::Show(std::move(a_oShowCallback), std::move(a_oCloseCallback));
}

void CToastPopup::Close() {
  if (IsClose() || IsDestroy || IsDestroyRequested()) return;
  m_oCloseDelay.Kill();
  if (NavStackCallback) {
    NavStackCallback = nullptr;
    RemoveToastOnly(this);
  }
  // The time scale the popups left behind stays.
  CloseTimeScale = eng::Time::Instance().TimeScale();
  CPopup::Close();
}

void CToastPopup::OnShow() {
  CPopup::OnShow();
  eng::Handle<CToastPopup> oSelf(this);
  m_oCloseDelay.Kill();
  m_oCloseDelay = eng::TweenDelay(m_fDuration)
                      .SetUpdate(true)
                      .SetTarget(eng::Handle<eng::Object>(GetNode()))
                      .OnComplete([oSelf] {
                        if (CToastPopup* pSelf = oSelf.Get()) pSelf->Close();
                      });
}

void CToastPopup::SetupContents() {
  CPopup::SetupContents();
  // The show animation applies ShowTimeScale: keep what is set when it starts.
  ShowTimeScale = eng::Time::Instance().TimeScale();
}

void CToastPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  if (a_eEvent != ENavStackEvent::BACK_KEY_DOWN && a_eEvent != ENavStackEvent::TOP) {
    CPopup::OnReceiveNavStackEvent(a_eEvent);
    return;
  }
  if (!CNavStackManager::IsCreated()) return;
  // The component just beneath the toast handles the back key, and becoming the
  // top (its time scale), as if the toast were not there.
  const auto& oList = CNavStackManager::Inst().ComponentInfoList();
  for (std::size_t i = oList.size(); i-- > 0;) {
    if (oList[i].m_oComponent.Get() != this) continue;
    for (std::size_t j = i; j-- > 0;) {
      if (CComponent* pBelow = oList[j].m_oComponent.Get(); pBelow != nullptr && !pBelow->IsDestroy) {
        pBelow->OnReceiveNavStackEvent(a_eEvent);
        return;
      }
    }
    return;
  }
}

void CToastPopup::OnDestroy() {
  m_oCloseDelay.Kill();
  CPopup::OnDestroy();
}
