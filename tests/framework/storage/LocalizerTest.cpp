// The text and image localisers on real UI labels and images.
#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/storage/CImgLocalizer.h"
#include "framework/storage/CTextLocalizer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/SpriteInfo.h"

namespace {

// Runs the text and image localisers on UI nodes in a small world and looks at what the label or
// image then shows. The tests build a node with the Text or Image in a child, add the localiser to
// the parent, give it a key or base path and step the world once so that its Start runs. Later
// changes go through SetString, SetImg or ResetLocalize and show at once. The string table, the
// sprite cache and the app info storage are shared state that the results depend on, so they are
// prepared before the step or call that reads them.
class LocalizerTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Cached lookups could otherwise answer for images of another test, as one of the tests here
    // brings its own assets.
    eng::ClearSpriteInfoCache();
    // Both tests of text rely on these rows: one string the label's own font can show and one that
    // needs the Thai font.
    CStringTable::Inst().LoadStrings(
        "ID,String,Replace\n"
        "HELLO,Hello,0\n"
        "THAI_OK,ตกลง,0\n");
  }
  void TearDown() override {
    eng::ClearSpriteInfoCache();
    FrameworkTest::TearDown();
  }
  eng::World m_oWorld;
};

TEST_F(LocalizerTest, ThaiTextSwitchesToTheThaiFontAndBack) {
  eng::Node* pRoot = m_oWorld.CreateNode("Label");
  eng::Text* pText = pRoot->CreateChild("Text")->AddComponent<eng::Text>();
  // This font is set before Start so that the localiser has one to return to after Thai text.
  pText->SetFont("Fonts/Global/G_Font");
  auto* pLocalizer = pRoot->AddComponent<CTextLocalizer>();
  pLocalizer->m_oKey = "HELLO";
  m_oWorld.Step(1.0f / 30.0f);  // Start shows the key
  EXPECT_EQ(pLocalizer->TextLabel(), pText);
  EXPECT_EQ(pText->GetText(), "Hello");
  EXPECT_EQ(pText->GetFont(), "Fonts/Global/G_Font");

  pLocalizer->SetString("THAI_OK");
  EXPECT_EQ(pText->GetText(), "ตกลง");
  EXPECT_EQ(pText->GetFont(), KCDefine::U_FONT_P_G_THAI);
  // The Thai font resource has the Thai glyphs the default font lacks.
  auto& oFonts = eng::FontLibrary::Instance();
  EXPECT_TRUE(oFonts.HasGlyph(pText->GetFontId(), U'ต'));

  // Leaving Thai text brings back the label's own font, not some fixed default.
  pLocalizer->SetString("HELLO");
  EXPECT_EQ(pText->GetFont(), "Fonts/Global/G_Font");
  // An unknown key is shown as it stands, so a missing string can be seen on screen.
  pLocalizer->SetString("NO_SUCH_KEY");
  EXPECT_EQ(pText->GetText(), "NO_SUCH_KEY");

  // A language change: the table changes, ResetLocalize shows the same key anew.
  pLocalizer->SetString("HELLO");
  // The last argument lets the new text replace the existing HELLO. No language is set in this
  // test, so the Thai font below follows from the new text alone.
  CStringTable::Inst().AddString("HELLO", "สวัสดี", true);
  pLocalizer->ResetLocalize();
  EXPECT_EQ(pText->GetText(), "สวัสดี");
  EXPECT_EQ(pText->GetFont(), KCDefine::U_FONT_P_G_THAI);
}

TEST_F(LocalizerTest, ImageOfTheLanguageThenCountryElseEnglish) {
  UseOwnAssets();
  // A 1 x 1 PNG header is all the sprite lookup reads.
  const std::string oPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);
  // The image string above is given its length of 33 because it contains zero bytes, at the first
  // of which a plain C string would end. Only these three images exist, so names such as
  // Logo_Thai, Logo_US or Logo_JP find nothing.
  WriteAsset("Images/Logo_English.png", oPng);
  WriteAsset("Images/Logo_Korean.png", oPng);
  WriteAsset("Images/Logo_KR.png", oPng);

  eng::Node* pRoot = m_oWorld.CreateNode("Logo");
  eng::Image* pImg = pRoot->CreateChild("Img")->AddComponent<eng::Image>();
  auto* pLocalizer = pRoot->AddComponent<CImgLocalizer>();
  pLocalizer->m_oBasePath = "Images/Logo";
  // The language has to be stored before the step, because Start reads it there.
  CCommonAppInfoStorage::Inst().AppInfo().SetLanguage(23);  // Korean
  m_oWorld.Step(1.0f / 30.0f);
  EXPECT_EQ(pImg->GetSprite(), "Images/Logo_Korean");

  // The country counts only when the language is "Unknown" or empty. Thai with KR therefore gives
  // the English image although Logo_KR exists, and Unknown with JP gives it because there is no
  // Logo_JP.
  const struct {
    const char* m_pLanguage;
    const char* m_pCountry;
    const char* m_pSprite;
  } oCases[] = {{"Korean", "US", "Images/Logo_Korean"}, {"Unknown", "KR", "Images/Logo_KR"},
                {"", "KR", "Images/Logo_KR"},          {"Thai", "KR", "Images/Logo_English"},
                {"Unknown", "JP", "Images/Logo_English"}};
  for (const auto& stCase : oCases) {
    pLocalizer->SetImg("Images/Logo", stCase.m_pLanguage, stCase.m_pCountry);
    EXPECT_EQ(pImg->GetSprite(), stCase.m_pSprite) << stCase.m_pLanguage << "/" << stCase.m_pCountry;
  }

  // Language 42 behaves like the unknown language in the table above, so the country decides.
  // ResetLocalize reads both values anew and keeps the base path.
  CCommonAppInfoStorage::Inst().AppInfo().SetLanguage(42);
  CCommonAppInfoStorage::Inst().SetCountryCode("KR");
  pLocalizer->ResetLocalize();
  EXPECT_EQ(pImg->GetSprite(), "Images/Logo_KR");
}

TEST_F(LocalizerTest, RegisteredForTemplates) {
  // Registration comes first, since the registry can create by name only what has been registered.
  RegisterLocalizerComponents();
  EXPECT_TRUE(eng::ComponentRegistry::Has("CTextLocalizer"));
  EXPECT_NE(dynamic_cast<CImgLocalizer*>(eng::ComponentRegistry::Create("CImgLocalizer").get()), nullptr);
}

}  // namespace
