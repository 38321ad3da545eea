/*
 * Fills a text label from the string table and picks the font to suit the text. Awake looks up the
 * label that SetString writes to, so it has to run first.
 */
#include "framework/storage/CTextLocalizer.h"

#include "framework/storage/CStringTable.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/sdk/ThaiTextAdjuster.h"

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
  // Stored before the label check, so ResetLocalize can retry the key even after this call fails.
  m_oKey = a_oKey;
  eng::Text* pText = m_oText.Get();
  if (pText == nullptr) {
    eng::LogError("CTextLocalizer on '" + GetNode()->GetPath() + "': no text label for the key '" + a_oKey + "'");
    return;
  }
  // Taken once, before any font switch here; read later, it could record the Thai font as the
  // label's own.
  if (!m_oOriginFont) m_oOriginFont = pText->GetFont();
  std::string oString = CStringTable::Inst().GetString(a_oKey);
  if (eng::ThaiTextAdjuster::IsThaiText(oString)) {
    pText->SetFont(m_oThaiFontPath);
    pText->SetText(eng::ThaiTextAdjuster::Adjust(oString));
  } else {
    pText->SetFont(*m_oOriginFont);
    pText->SetText(std::move(oString));
  }
}
