/*
 * Runs a popup from creation to destruction. Awake puts it on the navigation stack, adds a touch
 * responder behind the contents and moves the contents to their start pose; Show then leads, at
 * the end of the frame or after a delay, to DoShow and the show animation. Close, called directly
 * or through REMOVE from the stack, plays the closing animation and destroys the node at its end.
 * The m_bIsShow and m_bIsClose flags let each half run once, and delayed steps reach the popup
 * through handles because it may be gone by then. Showing, closing and becoming the top each set
 * the global time scale.
 */
#include "framework/shell/popup/CPopup.h"

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "platform/core/Log.h"
#include "platform/core/NodeTweens.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr const char* CONTENTS_NAME = "Contents";
constexpr const char* CLOSE_BTN_NAME = "CloseBtn";
constexpr const char* TOUCH_RESPONDER_FORMAT = "PopupTouchResponder_";

eng::Color ToColor(const glm::vec4& a_stColor) { return {a_stColor.r, a_stColor.g, a_stColor.b, a_stColor.a}; }

void SetTimeScale(float a_fTimeScale) { eng::Time::Instance().SetTimeScale(a_fTimeScale); }

}  // namespace

// --- creation ------------------------------------------------------------------------
void CPopup::Awake() {
  CUIComponent::Awake();
  // The stack answers with TOP within this call, so ShowTimeScale is applied here already, before
  // Show.
  CNavStackManager::Inst().AddComponent(this);

  eng::Node* pContents = GetNode()->FindInSubtree(CONTENTS_NAME);
  if (pContents == nullptr) {
    eng::LogError("CPopup: the popup '" + GetNode()->GetName() + "' has no node named 'Contents'");
  } else {
    m_oContentsRoot = pContents;
    m_oContentsRootTrans = {pContents->GetLocalPosition(), pContents->GetLocalRotation(), pContents->GetLocalScale()};
  }

  if (eng::Node* pResponder = CreateTouchResponder()) {
    m_oTouchResponder = pResponder;
    // Placed behind its siblings, so that the contents and the close button lie over it.
    pResponder->SetAsFirstSibling();
    m_oPopupBGImg = pResponder->GetComponentInChildren<eng::Image>(true);
    // The background colour with zero alpha: the later fade to BGColor then changes the alpha and
    // does not pass through other hues.
    if (eng::Image* pImg = m_oPopupBGImg.Get()) pImg->SetColor(ToColor(glm::vec4(glm::vec3(BGColor()), 0.0f)));
  }

  if (pContents != nullptr) {
    if (eng::Node* pCloseBtn = pContents->FindInSubtree(CLOSE_BTN_NAME)) {
      if (auto* pButton = pCloseBtn->GetComponent<eng::Button>()) {
        eng::Handle<CPopup> oSelf(this);
        // The listener belongs to the button, not to the popup, so it holds a handle and does
        // nothing once the popup is gone.
        pButton->onClick.AddListener([oSelf] {
          if (CPopup* pSelf = oSelf.Get()) pSelf->OnTouchCloseBtn();
        });
      }
    }
    // The contents wait outside the visible area or shrunk until the show animation brings them to
    // position 0 and scale 1. On a 720 by 1280 canvas DROPDOWN starts at y 1280, SLIDE_LEFT at x
    // 720 and SLIDE_RIGHT at x -720.
    const glm::vec2 stSize = PopupCanvasSize();
    switch (AniType()) {
      case EAniType::SCALE:
        pContents->SetLocalScale(glm::vec3(MIN_SCALE));
        pContents->SetLocalPosition(glm::vec3(0.0f));
        break;
      case EAniType::DROPDOWN:
        pContents->SetLocalScale(glm::vec3(1.0f));
        pContents->SetLocalPosition({0.0f, stSize.y, 0.0f});
        break;
      case EAniType::SLIDE_LEFT:
        pContents->SetLocalScale(glm::vec3(1.0f));
        pContents->SetLocalPosition({stSize.x, 0.0f, 0.0f});
        break;
      // NONE also waits off to the left; with no tween to bring it in, OnCompleteShowAni moves it
      // to the centre.
      default:  // SLIDE_RIGHT and NONE
        pContents->SetLocalScale(glm::vec3(1.0f));
        pContents->SetLocalPosition({-stSize.x, 0.0f, 0.0f});
        break;
    }
  }
}

void CPopup::OnCreate(const std::string& a_oName) {
  GetNode()->SetName(a_oName);
  // Awake named the responder after the node's earlier name, so it is renamed along with the
  // popup.
  if (eng::Node* pResponder = m_oTouchResponder.Get()) pResponder->SetName(TOUCH_RESPONDER_FORMAT + a_oName);
  // Repeated because the local position depends on where the popup's node stands now, which may
  // differ from Awake.
  PlaceTouchResponder();
}

eng::Node* CPopup::CreateTouchResponder() {
  eng::World* pWorld = GetNode()->GetWorld();
  const std::string& oPath = KCDefine::U_OBJ_P_G_TOUCH_RESPONDER;
  eng::Node* pObj = eng::InstantiateTemplate(*pWorld, oPath, GetNode());
  if (pObj == nullptr) {
    // Logged by the loader; a plain blocker keeps the popup modal.
    pObj = pWorld->CreateNode("", GetNode());
    pObj->SetLayer(GetNode()->GetLayer());
    eng::RectTransform::Of(pObj);
    pObj->AddComponent<eng::Image>();
  }
  pObj->SetName(TOUCH_RESPONDER_FORMAT + GetNode()->GetName());
  if (auto* pRect = eng::RectTransform::Of(pObj)) {
    // With both anchors on the same point the size delta is the full size, so the parent's own
    // size does not matter.
    pRect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    pRect->SetSizeDelta(PopupCanvasSize());
  }
  if (auto* pImg = pObj->GetComponentInChildren<eng::Image>(true)) pImg->SetColor(eng::Color::Clear());
  // Stored before the call below, which reads the member rather than a parameter.
  m_oTouchResponder = pObj;
  PlaceTouchResponder();
  return pObj;
}

void CPopup::PlaceTouchResponder() {
  eng::Node* pResponder = m_oTouchResponder.Get();
  if (pResponder == nullptr) return;
  // Centred on the canvas whatever the popup's own position: the canvas's
  // centre (the world origin of a camera canvas) in the popup's space.
  glm::vec3 stCentre(0.0f);
  eng::Canvas* pCanvas = GetNode()->GetComponentInParent<eng::Canvas>();
  if (pCanvas != nullptr && pCanvas->RootCanvas() != nullptr) {
    glm::vec3 oCorners[4];
    pCanvas->RootCanvas()->GetRectTransform()->GetWorldCorners(oCorners);
    // Corners 0 and 2 are diagonal, so their mean is the centre: (-360, -640) and (360, 640) give
    // (0, 0). An unscaled, unrotated popup standing at x 100 then puts the responder at local x
    // -100.
    stCentre = (oCorners[0] + oCorners[2]) * 0.5f;
  }
  glm::vec3 stLocal = GetNode()->InverseTransformPoint(stCentre);
  pResponder->SetLocalPosition({stLocal.x, stLocal.y, 0.0f});
}

// Tries the scene manager's size, then the root canvas, then a fixed 720 by 1280. A source counts
// only if both sides are positive, since a zero side would leave a slide without distance and the
// responder without area.
glm::vec2 CPopup::PopupCanvasSize() const {
  if (CSceneManager::CanvasSize.x > 0.0f && CSceneManager::CanvasSize.y > 0.0f) return CSceneManager::CanvasSize;
  eng::Canvas* pCanvas = GetNode()->GetComponentInParent<eng::Canvas>();
  if (pCanvas != nullptr && pCanvas->RootCanvas() != nullptr) {
    glm::vec2 stSize = pCanvas->RootCanvas()->GetRectTransform()->GetSize();
    if (stSize.x > 0.0f && stSize.y > 0.0f) return stSize;
  }
  return {720.0f, 1280.0f};
}

// --- show ----------------------------------------------------------------------------
void CPopup::Show(Callback a_oShowCallback, Callback a_oCloseCallback) {
  // A popup on its way out ignores the call, and neither callback is stored.
  if (IsDestroy || IsDestroyRequested()) return;
  m_oShowCallback = std::move(a_oShowCallback);
  m_oCloseCallback = std::move(a_oCloseCallback);
  // Approximately no delay (the default): the end of this frame.
  if (ShowAniDelay <= DEF_SHOW_ANI_DELAY * 8.0f) {
    // What the caller still sets on the popup during this frame is in place before SetupContents
    // runs.
    AtEndOfFrame(&CPopup::DoShow);
    return;
  }
  // A repeated Show replaces the waiting delay instead of adding a second one.
  m_oShowDelay.Kill();
  eng::Handle<CPopup> oSelf(this);
  m_oShowDelay = eng::TweenDelay(ShowAniDelay)
                     .SetUpdate(true)
                     .SetTarget(eng::Handle<eng::Object>(GetNode()))
                     .OnComplete([oSelf] {
                       if (CPopup* pSelf = oSelf.Get()) pSelf->DoShow();
                     });
}

void CPopup::DoShow() {
  // A popup that started closing while its show waited stays closing.
  if (m_bIsShow || m_bIsClose || IsDestroy) return;
  // Set first, so a second DoShow still queued from another Show call finds it and returns.
  m_bIsShow = true;
  SetupContents();
  StartShowAni();
  // Has to follow StartShowAni, whose ResetAni kills the background tween and would stop a fade
  // started earlier.
  SetBGColor(BGColor(), IsEnableBGAni());
}

void CPopup::StartShowAni() {
  ResetAni();
  SetTimeScale(ShowTimeScale);
  if (IsIgnoreAni || AniType() == EAniType::NONE) {
    // Deferred even without an animation, so the show callback does not run inside DoShow.
    AtEndOfFrame(&CPopup::OnCompleteShowAni);
    return;
  }
  m_oShowAni = CreateShowAni();
  if (m_oShowAni.IsEmpty()) return;
  eng::Handle<CPopup> oSelf(this);
  m_oShowAni.SetUpdate(true).OnComplete([oSelf] {
    if (CPopup* pSelf = oSelf.Get()) pSelf->OnCompleteShowAni();
  });
}

// Tweens from the pose set in Awake to the resting pose. Only the property that differs is
// animated: the scale for SCALE, y for DROPDOWN, x for the slides.
eng::Sequence CPopup::CreateShowAni() {
  eng::Node* pContents = m_oContentsRoot.Get();
  if (pContents == nullptr) return {};
  eng::Tween oTween;
  switch (AniType()) {
    case EAniType::SCALE: oTween = eng::TweenLocalScale(pContents, 1.0f, 0.35f); break;
    case EAniType::DROPDOWN: oTween = eng::TweenLocalPositionY(pContents, 0.0f, 0.5f); break;
    case EAniType::SLIDE_LEFT:
    case EAniType::SLIDE_RIGHT: oTween = eng::TweenLocalPositionX(pContents, 0.0f, 0.45f); break;
    default: return {};
  }
  // OutBack runs slightly past the target and settles back, so a scale briefly exceeds 1 before it
  // ends there.
  oTween.SetEase(eng::Ease::OutBack);
  eng::Sequence oSequence = eng::MakeSequence();
  oSequence.Append(oTween);
  return oSequence;
}

void CPopup::OnCompleteShowAni() {
  OnShow();
  // The member is emptied before the call, so the callback runs once and may store a new one
  // through Show.
  if (Callback oCallback = std::exchange(m_oShowCallback, nullptr)) oCallback(this);
  // The shown pose, also when the animation was skipped (a scale popup would
  // otherwise stay at its start scale).
  if (eng::Node* pContents = m_oContentsRoot.Get()) {
    pContents->SetLocalPosition(glm::vec3(0.0f));
    pContents->SetLocalScale(glm::vec3(1.0f));
  }
}

// --- background ----------------------------------------------------------------------
void CPopup::SetBGColor(const glm::vec4& a_stColor, bool a_bIsAni) {
  // Killed even when the colour is set directly, as a running tween would overwrite it on its next
  // step.
  m_oBGAni.Kill();
  eng::Image* pImg = m_oPopupBGImg.Get();
  if (pImg == nullptr) return;
  if (a_bIsAni && !IsIgnoreAni && AniType() != EAniType::NONE) {
    // The tween holds a handle to the image, which can be destroyed while the colour is still
    // changing.
    eng::Handle<eng::Image> oImg(pImg);
    m_oBGAni = eng::TweenColor([oImg] { return oImg.Get() != nullptr ? oImg->GetColor() : eng::Color::Clear(); },
                               [oImg](const eng::Color& a_stNewColor) {
                                 if (oImg.Get() != nullptr) oImg->SetColor(a_stNewColor);
                               },
                               ToColor(a_stColor), BG_ANI_DURATION)
                   .SetTarget(eng::Handle<eng::Object>(pImg))
                   .SetUpdate(true);
  } else {
    pImg->SetColor(ToColor(a_stColor));
  }
}

// --- close ---------------------------------------------------------------------------
void CPopup::Close() {
  if (m_bIsClose || IsDestroy || IsDestroyRequested()) return;
  // Set before the stack is told: removal sends REMOVE back to this popup, which calls Close again
  // and must return at the check above.
  m_bIsClose = true;
  m_oShowDelay.Kill();
  // Comes before the removal because it sets CloseTimeScale; the popup that becomes the top then
  // receives TOP and puts its own ShowTimeScale in force. The other order would leave the closing
  // popup's value.
  StartCloseAni();
  // Empty when the stack itself started the close, since it clears the hook before REMOVE; the
  // removal is then not repeated.
  if (NavStackCallback) {
    NavStackCallback = nullptr;
    CNavStackManager::Inst().RemoveComponent(this);
  }
}

void CPopup::StartCloseAni() {
  ResetAni();
  SetTimeScale(CloseTimeScale);
  // ResetAni left m_oCloseAni empty, so skipped animations, NONE and missing contents all reach
  // the test below as an empty sequence.
  if (!IsIgnoreAni && AniType() != EAniType::NONE) m_oCloseAni = CreateCloseAni();
  if (m_oCloseAni.IsEmpty()) {
    // Nothing to animate: the popup still goes, at the end of the frame.
    AtEndOfFrame(&CPopup::OnCompleteCloseAni);
    return;
  }
  eng::Handle<CPopup> oSelf(this);
  m_oCloseAni.SetUpdate(true).OnComplete([oSelf] {
    if (CPopup* pSelf = oSelf.Get()) pSelf->OnCompleteCloseAni();
  });
}

// SCALE and DROPDOWN go back to their start pose, while the slides keep their direction: on a 720
// wide canvas SLIDE_LEFT comes in from x 720 and leaves to x -720.
eng::Sequence CPopup::CreateCloseAni() {
  eng::Node* pContents = m_oContentsRoot.Get();
  if (pContents == nullptr) return {};
  const glm::vec2 stSize = PopupCanvasSize();
  eng::Tween oTween;
  switch (AniType()) {
    case EAniType::SCALE: oTween = eng::TweenLocalScale(pContents, MIN_SCALE, 0.35f); break;
    case EAniType::DROPDOWN: oTween = eng::TweenLocalPositionY(pContents, stSize.y, 0.5f); break;
    case EAniType::SLIDE_LEFT: oTween = eng::TweenLocalPositionX(pContents, -stSize.x, 0.45f); break;
    case EAniType::SLIDE_RIGHT: oTween = eng::TweenLocalPositionX(pContents, stSize.x, 0.45f); break;
    default: return {};
  }
  // InBack first pulls slightly against the direction of travel, mirroring the overshoot of the
  // show animation.
  oTween.SetEase(eng::Ease::InBack);
  eng::Sequence oSequence = eng::MakeSequence();
  oSequence.Append(oTween);
  return oSequence;
}

void CPopup::OnCompleteCloseAni() {
  OnClose();
  // The callback still gets a live popup because the node is destroyed last.
  if (Callback oCallback = std::exchange(m_oCloseCallback, nullptr)) oCallback(this);
  // OnClose or the callback may already have asked for destruction, so the node is checked again.
  if (GetNode() != nullptr && GetNode()->GetWorld() != nullptr && !GetNode()->IsDestroyRequested()) {
    GetNode()->GetWorld()->Destroy(GetNode());
  }
}

// --- shared --------------------------------------------------------------------------
void CPopup::ResetAni() {
  // The background tween stops at its current colour; nothing here finishes the fade or restores a
  // colour.
  m_oBGAni.Kill();
  m_oShowAni.Kill();
  m_oCloseAni.Kill();
  // Emptied as well as killed, because StartCloseAni tests IsEmpty to learn whether a new sequence
  // was made.
  m_oShowAni = {};
  m_oCloseAni = {};
}

// The step runs later, so the handle and IsDestroy are checked then, not when it is queued.
void CPopup::AtEndOfFrame(void (CPopup::*a_pFunc)()) {
  eng::Handle<CPopup> oSelf(this);
  GetNode()->GetWorld()->RunAtEndOfFrame([oSelf, a_pFunc] {
    if (CPopup* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsDestroy) (pSelf->*a_pFunc)();
  });
}

void CPopup::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  CUIComponent::OnReceiveNavStackEvent(a_eEvent);
  switch (a_eEvent) {
    // Also reached when the popup above closes, which makes this popup's time scale the current
    // one again.
    case ENavStackEvent::TOP: SetTimeScale(ShowTimeScale); break;
    case ENavStackEvent::REMOVE:
      // With IsIgnoreNavStackEvent set the popup leaves the stack but stays open until Close is
      // called directly.
      if (!IsIgnoreNavStackEvent) Close();
      break;
    default: break;
  }
}

void CPopup::OnDestroy() {
  CUIComponent::OnDestroy();
  m_oShowDelay.Kill();
  // The show delay is killed in any case, the animations only while the app is running.
  if (CSceneManager::IsAppRunning()) ResetAni();
}

void CPopup::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("ShowTimeScale", ShowTimeScale);
  a_oVisitor.Field("CloseTimeScale", CloseTimeScale);
  a_oVisitor.Field("ShowAniDelay", ShowAniDelay);
  a_oVisitor.Field("AniType", m_eAniType);
}
