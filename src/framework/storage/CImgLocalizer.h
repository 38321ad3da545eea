#pragma once
// Shows the sprite of the device's language in the first image on its node or
// below it: the localised path of the base path for the language (or, without a
// valid language, the country code) when such a sprite file exists, else the
// English one. On start it shows m_oBasePath. Field "m_oBasePath" is stored in
// templates. Main thread only.
#include <string>

#include "framework/shell/base/CUIComponent.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

class CImgLocalizer : public CUIComponent {
 public:
  // With the stored Language (CCommonAppInfo) and CountryCode (CCommonAppInfoStorage).
  void SetImg(const std::string& a_oBasePath);
  void SetImg(const std::string& a_oBasePath, const std::string& a_oLanguageName, const std::string& a_oCountryCode);
  void ResetLocalize() { SetImg(m_oBasePath); }

  eng::Image* ImageElement() const { return m_oImg.Get(); }

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

  std::string m_oBasePath;

 protected:
  void Awake() override;
  void Start() override {
    CUIComponent::Start();
    SetImg(m_oBasePath);
  }

 private:
  eng::Handle<eng::Image> m_oImg;
};

// Registers CTextLocalizer and CImgLocalizer under their class names.
void RegisterLocalizerComponents();
