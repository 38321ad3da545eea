/*
 * Runs the consent popup by keeping two agreement flags and a form type, and by showing or hiding
 * nodes to match them. Awake finds the template's nodes and wires the buttons, then Init picks the
 * form and fills in its texts. In the NORM form a touch flips a flag and UpdateAgreeState redraws
 * the ticks and decides whether to close; in the EU form touches open an address or close the
 * popup. The URL opener is shared by all popups of this class.
 */
#include "framework/shell/dialog/CAgreePopup.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* NORM_UI_NAME = "NormUI";
constexpr const char* EU_UI_NAME = "EUUI";
constexpr const char* SERVICES_UI_NAME = "ServicesUI";
constexpr const char* PRIVACY_UI_NAME = "PrivacyUI";
// The services and privacy nodes both hold children with these three names, so a search for them
// has to start at one of those two nodes and not at "Contents".
constexpr const char* CONTENTS_TEXT_NAME = "ContentsText";
constexpr const char* AGREE_BTN_NAME = "AgreeBtn";
constexpr const char* CHECK_IMG_NAME = "CheckImg";
constexpr const char* SERVICES_URL_BTN_NAME = "ServicesURLText";
constexpr const char* PRIVACY_URL_BTN_NAME = "PrivacyURLText";
constexpr const char* OK_BTN_NAME = "OKBtn";

CAgreePopup::URLOpener& Opener() {
  // Being a local static, the opener exists from its first use, so it can be installed before any
  // popup is created. It starts out empty.
  static CAgreePopup::URLOpener oOpener;
  return oOpener;
}

eng::Node* FindIn(eng::Node* a_oRoot, const char* a_pName) {
  // A null root gives null, so a missing form node makes the lookups below it come out null too.
  return a_oRoot != nullptr ? a_oRoot->FindInSubtree(a_pName) : nullptr;
}

// Wires a button under a_oRoot to a member of the popup (through a handle).
void Wire(CAgreePopup* a_oPopup, eng::Node* a_oRoot, const char* a_pName, void (CAgreePopup::*a_pHandler)()) {
  eng::Node* pNode = FindIn(a_oRoot, a_pName);
  auto* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr;
  // A missing button is logged and left unwired, and the rest of the popup still works.
  if (pButton == nullptr) {
    eng::LogError("CAgreePopup: the popup '" + a_oPopup->GetNode()->GetName() + "' has no button '" + a_pName + "'");
    return;
  }
  eng::Handle<CAgreePopup> oSelf(a_oPopup);
  pButton->onClick.AddListener([oSelf, a_pHandler] {
    // The handle covers a popup destroyed before the touch, and IsClose stops touches that come
    // after closing. The handlers are virtual, so the call through the member pointer reaches an
    // override in a derived class.
    if (CAgreePopup* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsClose()) (pSelf->*a_pHandler)();
  });
}

// Shows a terms text in the "ContentsText" label under a_oRoot and makes the
// label as tall as the text, so a scroll view around it scrolls the whole text.
void SetTermsText(eng::Node* a_oRoot, const std::string& a_oText) {
  eng::Node* pNode = FindIn(a_oRoot, CONTENTS_TEXT_NAME);
  auto* pText = pNode != nullptr ? pNode->GetComponent<eng::Text>() : nullptr;
  if (pText == nullptr) return;
  pText->SetText(a_oText);
  if (auto* pRect = eng::RectTransform::Of(pNode)) {
    // The layout is updated after the new text is set and before the height is read, because the
    // height of wrapped text depends on the label's width.
    pRect->UpdateLayout();
    const float fHeight = pText->GetPreferredHeight();
    pRect->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, fHeight);
  }
}

}  // namespace

void CAgreePopup::SetURLOpener(URLOpener a_oOpener) { Opener() = std::move(a_oOpener); }

void CAgreePopup::Awake() {
  CPopup::Awake();
  IsIgnoreAni = true;
  IsIgnoreNavStackEvent = true;

  eng::Node* pContents = ContentsRoot();
  m_oNormUI = FindIn(pContents, NORM_UI_NAME);
  m_oEUUI = FindIn(pContents, EU_UI_NAME);
  m_oServicesUI = FindIn(m_oNormUI.Get(), SERVICES_UI_NAME);
  m_oPrivacyUI = FindIn(m_oNormUI.Get(), PRIVACY_UI_NAME);
  m_oServicesImg = FindIn(m_oServicesUI.Get(), CHECK_IMG_NAME);
  m_oPrivacyImg = FindIn(m_oPrivacyUI.Get(), CHECK_IMG_NAME);

  Wire(this, m_oServicesUI.Get(), AGREE_BTN_NAME, &CAgreePopup::OnTouchServicesAgreeBtn);
  Wire(this, m_oPrivacyUI.Get(), AGREE_BTN_NAME, &CAgreePopup::OnTouchPrivacyAgreeBtn);
  Wire(this, m_oEUUI.Get(), SERVICES_URL_BTN_NAME, &CAgreePopup::OnTouchServicesURLBtn);
  Wire(this, m_oEUUI.Get(), PRIVACY_URL_BTN_NAME, &CAgreePopup::OnTouchPrivacyURLBtn);
  Wire(this, m_oEUUI.Get(), OK_BTN_NAME, &CAgreePopup::OnTouchOKBtn);
  // At this point the type is still NONE and both flags are off, so this only hides the ticks and
  // cannot close the popup.
  UpdateAgreeState();
}

void CAgreePopup::Init(const std::string& a_oServicesURL, const std::string& a_oPrivacyURL, EAgreePopupType a_eType) {
  m_oServicesURL = a_oServicesURL;
  m_oPrivacyURL = a_oPrivacyURL;
  m_eType = a_eType;
  // An unknown type is logged but still stored. Both forms are then hidden, and the touch handlers
  // do nothing because each checks for its own form.
  if (a_eType != EAgreePopupType::NORM && a_eType != EAgreePopupType::EU) {
    eng::LogError("CAgreePopup: unknown form " + std::to_string(static_cast<int>(a_eType)));
  }
  if (eng::Node* pNode = m_oNormUI.Get()) pNode->SetActive(a_eType == EAgreePopupType::NORM);
  if (eng::Node* pNode = m_oEUUI.Get()) pNode->SetActive(a_eType == EAgreePopupType::EU);
  // Only the NORM form shows these strings as text. In the EU form they stay stored until a link
  // button opens them.
  if (a_eType == EAgreePopupType::NORM) {
    SetTermsText(m_oServicesUI.Get(), m_oServicesURL);
    SetTermsText(m_oPrivacyUI.Get(), m_oPrivacyURL);
  }
  UpdateAgreeState();
}

void CAgreePopup::OnTouchServicesAgreeBtn() {
  // The handlers are public and can be called directly, so each one checks the form itself.
  if (m_eType != EAgreePopupType::NORM) return;
  m_bIsAgreeServices = !m_bIsAgreeServices;
  UpdateAgreeState();
}

void CAgreePopup::OnTouchPrivacyAgreeBtn() {
  if (m_eType != EAgreePopupType::NORM) return;
  m_bIsAgreePrivacy = !m_bIsAgreePrivacy;
  UpdateAgreeState();
}

void CAgreePopup::OnTouchServicesURLBtn() {
  if (m_eType == EAgreePopupType::EU) OpenURL(m_oServicesURL);
}

void CAgreePopup::OnTouchPrivacyURLBtn() {
  if (m_eType == EAgreePopupType::EU) OpenURL(m_oPrivacyURL);
}

void CAgreePopup::OnTouchOKBtn() {
  if (m_eType == EAgreePopupType::EU) Close();
}

void CAgreePopup::UpdateAgreeState() {
  if (eng::Node* pImg = m_oServicesImg.Get()) pImg->SetActive(m_bIsAgreeServices);
  if (eng::Node* pImg = m_oPrivacyImg.Get()) pImg->SetActive(m_bIsAgreePrivacy);
  // Closing needs both flags on at the same moment. Services on, services off, then privacy on
  // leaves the popup open; one more services touch closes it.
  if (m_eType == EAgreePopupType::NORM && m_bIsAgreeServices && m_bIsAgreePrivacy) Close();
}

void CAgreePopup::OpenURL(const std::string& a_oURL) const {
  if (a_oURL.empty()) {
    eng::LogWarning("CAgreePopup: no address to open");
    return;
  }
  // Calling an empty std::function would throw, so a missing opener is caught here and the address
  // is only logged.
  if (!Opener()) {
    eng::LogInfo("CAgreePopup: no URL opener installed; would open " + a_oURL);
    return;
  }
  Opener()(a_oURL);
}
