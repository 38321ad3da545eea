#pragma once
// Shows the string table's text of a key in the first text label on its node or
// below it, switching the label to the Thai font for Thai text and back to the
// label's own font (remembered at the first SetString) for any other text. On
// start it shows m_oKey. Fields "m_oKey" and "m_oThaiFontPath" are stored in
// templates. It switches the selectables below it with itself (CUIComponent).
// Main thread only.
#include <optional>
#include <string>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CUIComponent.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

class CTextLocalizer : public CUIComponent {
 public:
  void SetString(const std::string& a_oKey);
  void SetThaiFontPath(const std::string& a_oThaiFontPath) { m_oThaiFontPath = a_oThaiFontPath; }
  // Shows the key again (after a change of language).
  void ResetLocalize() { SetString(m_oKey); }

  const std::string& Key() const { return m_oKey; }
  eng::Text* TextLabel() const { return m_oText.Get(); }

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

  std::string m_oKey;
  std::string m_oThaiFontPath = KCDefine::U_FONT_P_G_THAI;

 protected:
  void Awake() override;
  void Start() override {
    CUIComponent::Start();
    SetString(m_oKey);
  }

 private:
  std::optional<std::string> m_oOriginFont;
  eng::Handle<eng::Text> m_oText;
};
