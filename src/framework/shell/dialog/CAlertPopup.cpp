/*
 * Fills an alert from a data map, lays it out around its texts and reports the user's choice.
 * Awake finds the template's parts and records the text widths, Init sets the labels and the
 * callback, and SetupContents then measures those labels, so it has to run after Init. Button
 * touches and Close all lead to Answer, which calls the callback before the base class closes the
 * popup. The stored cancel text decides between one and two buttons for both the layout and the
 * answer given by Close.
 */
#include "framework/shell/dialog/CAlertPopup.h"

#include <algorithm>
#include <cmath>

#include "framework/shell/CFunc.h"
#include "framework/storage/CValueTable.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* OK_BTN_NAME = "OKBtn";
constexpr const char* CANCEL_BTN_NAME = "CancelBtn";
constexpr const char* TITLE_TEXT_NAME = "TitleText";
constexpr const char* MSG_TEXT_NAME = "MsgText";
constexpr const char* BG_IMG_NAME = "BGImg";

template <typename T>
T* FindComponent(eng::Node* a_oRoot, const char* a_pName) {
  eng::Node* pNode = a_oRoot != nullptr ? a_oRoot->FindInSubtree(a_pName) : nullptr;
  return pNode != nullptr ? pNode->GetComponent<T>() : nullptr;
}

float Offset(const char* a_pKey) { return CValueTable::Inst().GetFloat(a_pKey, 0.0f); }

// Middle-centre anchors and pivot, so the anchored position is the offset of the
// element's centre from the centre of "Contents".
eng::RectTransform* Centred(eng::Component* a_oComponent) {
  auto* pRect = a_oComponent != nullptr ? eng::RectTransform::Of(a_oComponent->GetNode()) : nullptr;
  if (pRect == nullptr) return nullptr;
  // The size is read before the anchors change, because a size delta equals the size only when the
  // anchors coincide. A rect stretched over a 600 wide parent with a delta of -40 is 560 wide, and
  // 560 is what must be set once it is centred.
  const glm::vec2 stSize = pRect->GetSize();
  pRect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  pRect->SetPivot(glm::vec2(0.5f));
  pRect->SetSizeDelta(stSize);
  return pRect;
}

glm::vec2 SizeOf(eng::RectTransform* a_oRect) { return a_oRect != nullptr ? a_oRect->GetSize() : glm::vec2(0.0f); }

void Place(eng::RectTransform* a_oRect, const glm::vec2& a_stPos) {
  if (a_oRect != nullptr) a_oRect->SetAnchoredPosition(a_stPos);
}

// Fits a label's rect to its text: no wider than a_fMaxWidth (where it wraps),
// as tall as the wrapped text.
void FitText(eng::Text* a_oText, eng::RectTransform* a_oRect, float a_fMaxWidth) {
  if (a_oText == nullptr || a_oRect == nullptr) return;
  // An empty label shrinks to nothing, so it adds no size of its own to the layout.
  if (a_oText->GetText().empty()) {
    a_oRect->SetSizeDelta({0.0f, 0.0f});
    return;
  }
  // A preferred width of 181.3 gives 182 + 2 = 184 when the limit is 400, while 520.5 gives 523
  // and is cut to 400, where the text wraps.
  const float fWidth = std::min(std::ceil(a_oText->GetPreferredWidth()) + 2.0f, a_fMaxWidth);
  a_oRect->SetSizeDelta({fWidth, a_oRect->GetSizeDelta().y});
  // The width has to be applied first, since the wrapped height is measured against it.
  a_oRect->UpdateLayout();
  a_oRect->SetSizeDelta({fWidth, std::ceil(a_oText->GetPreferredHeight())});
}

}  // namespace

void CAlertPopup::Awake() {
  CPopup::Awake();
  eng::Node* pContents = ContentsRoot();
  m_oOKBtn = FindComponent<eng::Button>(pContents, OK_BTN_NAME);
  m_oCancelBtn = FindComponent<eng::Button>(pContents, CANCEL_BTN_NAME);
  m_oTitleText = FindComponent<eng::Text>(pContents, TITLE_TEXT_NAME);
  m_oMsgText = FindComponent<eng::Text>(pContents, MSG_TEXT_NAME);
  m_oBGImg = FindComponent<eng::Image>(pContents, BG_IMG_NAME);
  if (m_oOKBtn.Get() != nullptr) m_oOKBtnText = m_oOKBtn->GetNode()->GetComponentInChildren<eng::Text>(true);
  if (m_oCancelBtn.Get() != nullptr) m_oCancelBtnText = m_oCancelBtn->GetNode()->GetComponentInChildren<eng::Text>(true);
  // Only these two parts are reported as missing. The title, cancel button and background may be
  // absent, and later code checks them for null.
  if (m_oOKBtn.Get() == nullptr || m_oMsgText.Get() == nullptr) {
    eng::LogError("CAlertPopup: the popup '" + GetNode()->GetName() + "' lacks 'OKBtn' or 'MsgText' under 'Contents'");
  }
  // The widths are recorded before FitText first resizes the labels. Reading them later would take
  // a fitted width as the limit, and a longer text could not grow back.
  if (auto* pRect = m_oTitleText.Get() != nullptr ? eng::RectTransform::Of(m_oTitleText->GetNode()) : nullptr) {
    m_fMaxTitleWidth = pRect->GetSize().x;
  }
  if (auto* pRect = m_oMsgText.Get() != nullptr ? eng::RectTransform::Of(m_oMsgText->GetNode()) : nullptr) {
    m_fMaxMsgWidth = pRect->GetSize().x;
  }

  // The listeners hold a handle, so a touch that arrives after the alert is destroyed does
  // nothing.
  eng::Handle<CAlertPopup> oSelf(this);
  if (eng::Button* pButton = m_oOKBtn.Get()) {
    pButton->onClick.AddListener([oSelf] {
      if (CAlertPopup* pSelf = oSelf.Get()) pSelf->OnTouchOKBtn();
    });
  }
  if (eng::Button* pButton = m_oCancelBtn.Get()) {
    pButton->onClick.AddListener([oSelf] {
      if (CAlertPopup* pSelf = oSelf.Get()) pSelf->OnTouchCancelBtn();
    });
  }
}

void CAlertPopup::Init(const DataMap& a_oDataList, AlertCallback a_oCallback) {
  m_oCallback = std::move(a_oCallback);
  // A missing key gives an empty text, and only a required one is logged. The labels are set
  // either way, so no template text is left showing.
  auto Get = [&a_oDataList, this](const std::string& a_oKey, bool a_bIsRequired) {
    auto oIter = a_oDataList.find(a_oKey);
    if (oIter != a_oDataList.end()) return oIter->second;
    if (a_bIsRequired) eng::LogError("CAlertPopup: '" + GetNode()->GetName() + "' was given no '" + a_oKey + "'");
    return std::string();
  };
  const std::string oTitle = Get(KEY_TITLE, true);
  const std::string oMsg = Get(KEY_MSG, true);
  const std::string oOKBtnText = Get(KEY_OK_BTN_TEXT, true);
  // This text is kept apart from the label because IsTwoButtons reads it, even when the template
  // has no cancel label.
  m_oCancelBtnTextValue = Get(KEY_CANCEL_BTN_TEXT, false);
  if (eng::Text* pText = m_oTitleText.Get()) pText->SetText(oTitle);
  if (eng::Text* pText = m_oMsgText.Get()) pText->SetText(oMsg);
  if (eng::Text* pText = m_oOKBtnText.Get()) pText->SetText(oOKBtnText);
  if (eng::Text* pText = m_oCancelBtnText.Get()) pText->SetText(m_oCancelBtnTextValue);
}

void CAlertPopup::OnTouchOKBtn() { Answer(true); }
void CAlertPopup::OnTouchCancelBtn() { Answer(false); }

// The close at the end names CPopup explicitly. A plain Close call would reach the override below,
// which leads back into Answer.
void CAlertPopup::Answer(bool a_bIsOK) {
  if (IsClose() || IsDestroy) return;
  // The handle is taken before the callback runs, because afterwards this may no longer point to a
  // live object.
  eng::Handle<CAlertPopup> oSelf(this);
  CFunc::Invoke(m_oCallback, this, a_bIsOK);
  // The answer may have closed or destroyed the alert already.
  if (oSelf.Get() != nullptr) CPopup::Close();
}

void CAlertPopup::Close() {
  if (IsClose() || IsDestroy) return;
  // The one-button alert has only OK to give.
  Answer(!IsTwoButtons());
}

void CAlertPopup::SetupContents() {
  CPopup::SetupContents();
  eng::RectTransform* pMsg = Centred(m_oMsgText.Get());
  eng::RectTransform* pTitle = Centred(m_oTitleText.Get());
  eng::RectTransform* pOK = Centred(m_oOKBtn.Get());
  eng::RectTransform* pCancel = Centred(m_oCancelBtn.Get());
  FitText(m_oMsgText.Get(), pMsg, m_fMaxMsgWidth);
  FitText(m_oTitleText.Get(), pTitle, m_fMaxTitleWidth);

  const glm::vec2 M = SizeOf(pMsg), T = SizeOf(pTitle), K = SizeOf(pOK), C = SizeOf(pCancel);
  float w = std::max(M.x, MinBGSize.x);
  float h = std::max(M.y, MinBGSize.y);

  // Positions are offsets of centres from the message's centre, with y upwards. With a message 100
  // high, a title 40 high and an offset of 20, the title sits at 20 + 20 + 50 = 90 and its top
  // edge at 110.
  glm::vec2 stTitlePos(0.0f, Offset("OFFSET_V_ALERT_P_TITLE") + T.y / 2.0f + M.y / 2.0f);
  w = std::max(w, T.x);
  h = std::max(h, std::abs(stTitlePos.y) + T.y / 2.0f);

  const float y = -(Offset("OFFSET_V_ALERT_P_BTN") + K.y / 2.0f + M.y / 2.0f);
  glm::vec2 stOKPos(0.0f, y), stCancelPos(0.0f, y);
  if (IsTwoButtons()) {
    // Half the gap lies on each side of the middle. A gap of 40 and buttons 160 wide put OK at
    // -(20 + 80) = -100 and cancel at 100.
    const float g = Offset("OFFSET_H_ALERT_P_BTN") / 2.0f;
    stOKPos.x = -(g + K.x / 2.0f);
    stCancelPos.x = g + C.x / 2.0f;
  }
  if (eng::Button* pButton = m_oCancelBtn.Get()) pButton->GetNode()->SetActive(IsTwoButtons());

  // For two buttons this is the width of the whole row: 100 + 80 + 100 + 80 = 360 in the same
  // example.
  w = std::max(w, std::abs(stOKPos.x) + K.x / 2.0f + std::abs(stCancelPos.x) + C.x / 2.0f);
  h = std::max(h, std::abs(stOKPos.y) + std::max(K.y, C.y) / 2.0f);

  if (eng::Image* pImg = m_oBGImg.Get()) {
    if (eng::RectTransform* pBG = Centred(pImg)) {
      // The background stays centred on the message, so h, the farther reach above or below, is
      // doubled. If the title reaches 110 up and the buttons 140 down, the height is 280 plus the
      // offset.
      pBG->SetSizeDelta({w + Offset("OFFSET_H_ALERT_P_BG"), 2.0f * h + Offset("OFFSET_V_ALERT_P_BG")});
      pBG->SetAnchoredPosition(glm::vec2(0.0f));
    }
  }

  // The extra offsets come after the background is sized, so they move the parts without enlarging
  // it. Positive values raise the title and message but lower the buttons.
  stTitlePos.y += Offset("EXTRA_OFFSET_V_ALERT_P_TITLE");
  const glm::vec2 stMsgPos(0.0f, Offset("EXTRA_OFFSET_V_ALERT_P_MSG"));
  stOKPos.y -= Offset("EXTRA_OFFSET_V_ALERT_P_BTN");
  stCancelPos.y -= Offset("EXTRA_OFFSET_V_ALERT_P_BTN");
  Place(pMsg, stMsgPos);
  Place(pTitle, stTitlePos);
  Place(pOK, stOKPos);
  Place(pCancel, stCancelPos);
}

void CAlertPopup::VisitFields(eng::FieldVisitor& a_oVisitor) {
  // The base class is visited first so that the inherited fields are offered along with MinBGSize.
  CPopup::VisitFields(a_oVisitor);
  a_oVisitor.Field("MinBGSize", MinBGSize);
}
