/*
 * Fits a label or an image to the device's language. Awake finds the target element and keeps a
 * handle to it; the setters then remember the key or base path, resolve it through CStringTable or
 * CLocalizeFunc, and apply the result. A setter called before Awake, or on a node with no matching
 * element, logs an error and changes nothing on screen.
 */
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CImgLocalizer.h"
#include "framework/storage/CLocalizeFunc.h"
#include "framework/storage/CStringTable.h"
#include "framework/storage/CTextLocalizer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/sdk/ThaiTextAdjuster.h"
#include "platform/ui/SpriteInfo.h"

// --- CTextLocalizer -------------------------------------------------------------
void CTextLocalizer::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_oKey", m_oKey);
  a_oVisitor.Field("m_oThaiFontPath", m_oThaiFontPath);
}

void CTextLocalizer::Awake() {
  CUIComponent::Awake();
  m_oText = GetNode()->GetComponentInChildren<eng::Text>(true);
}

void CTextLocalizer::SetString(const std::string& a_oKey) {
  m_oKey = a_oKey;
  eng::Text* pText = m_oText.Get();
  if (pText == nullptr) {
    eng::LogError("CTextLocalizer on '" + GetNode()->GetPath() + "': no text label for the key '" + a_oKey + "'");
    return;
  }
  // The font is captured once, before the first Thai font is set. Captured later, it could be the
  // Thai font, and other text would then never get its own font back.
  if (!m_oOriginFont) m_oOriginFont = pText->GetFont();
  std::string oString = CStringTable::Inst().GetString(a_oKey);
  // The test looks at the resolved text, not the language setting, so it also holds for a Thai
  // string in another table.
  if (eng::ThaiTextAdjuster::IsThaiText(oString)) {
    pText->SetFont(m_oThaiFontPath);
    pText->SetText(eng::ThaiTextAdjuster::Adjust(oString));
  } else {
    pText->SetFont(*m_oOriginFont);
    pText->SetText(std::move(oString));
  }
}

// --- CImgLocalizer ----------------------------------------------------------------
void CImgLocalizer::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_oBasePath", m_oBasePath);
}

void CImgLocalizer::Awake() {
  CUIComponent::Awake();
  m_oImg = GetNode()->GetComponentInChildren<eng::Image>(true);
}

void CImgLocalizer::SetImg(const std::string& a_oBasePath) {
  auto& oStorage = CCommonAppInfoStorage::Inst();
  SetImg(a_oBasePath, CLocalizeFunc::GetLanguageName(oStorage.AppInfo().Language()), oStorage.CountryCode());
}

void CImgLocalizer::SetImg(const std::string& a_oBasePath, const std::string& a_oLanguageName,
                           const std::string& a_oCountryCode) {
  // Start and ResetLocalize pass m_oBasePath itself, so a_oBasePath may refer to this member.
  // Changing the member to another value here would change the argument used below.
  m_oBasePath = a_oBasePath;
  eng::Image* pImg = m_oImg.Get();
  if (pImg == nullptr) {
    eng::LogError("CImgLocalizer on '" + GetNode()->GetPath() + "': no image for '" + a_oBasePath + "'");
    return;
  }
  std::string oCandidate = CLocalizeFunc::GetLocalizePath(a_oBasePath, a_oLanguageName, a_oCountryCode);
  bool bIsExists = eng::ReadSpriteInfoFromAssets(oCandidate).has_value();
  // The English path is not checked for existence: "UI/title" without a Korean sprite becomes
  // "UI/title_English" either way.
  pImg->SetSprite(bIsExists ? oCandidate : CLocalizeFunc::GetLocalizePath(a_oBasePath, "English"));
}

void RegisterLocalizerComponents() {
  eng::ComponentRegistry::Register<CTextLocalizer>("CTextLocalizer");
  eng::ComponentRegistry::Register<CImgLocalizer>("CImgLocalizer");
}
