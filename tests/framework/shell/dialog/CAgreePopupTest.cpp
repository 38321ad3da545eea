/*
 * Checks the agreement popup in its two forms: one with two switches that closes by itself, and
 * one with two links and an OK button. Open() creates, fills and shows a popup, then runs two
 * frames so that it is ready for clicks. Closed popups are counted in m_nCloses, and addresses are
 * collected in m_oOpened instead of being opened. Since closing destroys the popup a few frames
 * later, the tests hold it in a handle and read its state before running those frames.
 */
#include "framework/shell/dialog/CAgreePopup.h"

#include <gtest/gtest.h>

#include "framework/shell/dialog/DialogTestSupport.h"
#include "platform/core/Resources.h"

namespace {

class CAgreePopupTest : public dialog_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The opener belongs to the class, not to one popup, and it holds this fixture. TearDown()
    // therefore has to clear it before the fixture is gone.
    CAgreePopup::SetURLOpener([this](const std::string& a_oURL) { m_oOpened.push_back(a_oURL); });
  }
  void TearDown() override {
    CAgreePopup::SetURLOpener(nullptr);
    DialogTest::TearDown();
  }
  CAgreePopup* Open(const std::string& a_oServices, const std::string& a_oPrivacy, EAgreePopupType a_eType) {
    auto* pPopup = CPopup::Create<CAgreePopup>("AgreePopup", CAgreePopup::OBJ_PATH, m_oPopupRoot.Get());
    EXPECT_NE(pPopup, nullptr);
    // EXPECT_NE only records the failure and goes on, so this check is what keeps the next line
    // from using a null pointer.
    if (pPopup == nullptr) return nullptr;
    // The texts and the form are set before Show(), so the popup appears in its final form.
    pPopup->Init(a_oServices, a_oPrivacy, a_eType);
    pPopup->Show(nullptr, [this](CPopup*) { ++m_nCloses; });
    Frames(2);
    return pPopup;
  }
  static bool IsShown(CAgreePopup* a_oPopup, const char* a_pName) {
    eng::Node* pNode = Find(a_oPopup->GetNode(), a_pName);
    // Looks at the parents too: a node that is switched on below a hidden form counts as not
    // shown. A missing node does as well.
    return pNode != nullptr && pNode->IsActiveInHierarchy();
  }

  std::vector<std::string> m_oOpened;
  int m_nCloses = 0;
};

// Korean form: each switch toggles its agreement and its tick; the popup closes
// as soon as both are on, and only then.
TEST_F(CAgreePopupTest, TheKoreanFormClosesOnceBothAreAgreed) {
  const struct {
    const char* m_pName;
    std::vector<const char*> m_oTaps;
    // The agreements and the closing expected after the taps. Tapping ServicesUI twice gives on
    // and then off, so both flags end up false.
    bool m_bIsServices, m_bIsPrivacy, m_bIsClosed;
  } oCases[] = {
      {"services only", {"ServicesUI"}, true, false, false},
      {"services on and off again", {"ServicesUI", "ServicesUI"}, false, false, false},
      {"privacy only", {"PrivacyUI"}, false, true, false},
      {"both", {"ServicesUI", "PrivacyUI"}, true, true, true},
      {"both, privacy first after a change of mind", {"PrivacyUI", "ServicesUI", "ServicesUI", "ServicesUI"}, true,
       true, true},
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    m_nCloses = 0;
    eng::Handle<CAgreePopup> oPopup = Open("services terms", "privacy terms", EAgreePopupType::NORM);
    for (const char* pUI : stCase.m_oTaps) {
      // The popup closes on the tap that completes both agreements, and taps left in the list
      // after that are skipped.
      if (oPopup->IsClose()) break;
      Click(Find(oPopup->GetNode(), pUI), "AgreeBtn");
    }
    // Read before the frames below run, while a closed popup still exists.
    EXPECT_EQ(oPopup->IsAgreeServices(), stCase.m_bIsServices);
    EXPECT_EQ(oPopup->IsAgreePrivacy(), stCase.m_bIsPrivacy);
    if (!stCase.m_bIsClosed) {
      EXPECT_EQ(Find(Find(oPopup->GetNode(), "ServicesUI"), "CheckImg")->IsActiveSelf(), stCase.m_bIsServices);
      EXPECT_EQ(Find(Find(oPopup->GetNode(), "PrivacyUI"), "CheckImg")->IsActiveSelf(), stCase.m_bIsPrivacy);
    }
    EXPECT_EQ(oPopup->IsClose(), stCase.m_bIsClosed);
    // Closing takes effect over the next frames: the callback is called and the popup destroyed,
    // so the handle is no longer alive.
    Frames(2);
    EXPECT_EQ(m_nCloses, stCase.m_bIsClosed ? 1 : 0);
    EXPECT_EQ(oPopup.IsAlive(), !stCase.m_bIsClosed);
    // A popup left open by its case is closed here, so the next case does not start on top of it.
    if (oPopup.IsAlive()) {
      oPopup->Close();
      Frames(2);
    }
  }
}

TEST_F(CAgreePopupTest, TheKoreanFormShowsTheShippedTermsAndIgnoresTheBackKey) {
  // A missing asset gives an empty text, in which the search below finds nothing, so the test
  // stops there.
  const std::string oServices = eng::LoadTextAsset("Datas/AgreeScene/AS_Services_Korean").value_or("");
  const std::string oPrivacy = eng::LoadTextAsset("Datas/AgreeScene/AS_Privacy_Korean").value_or("");
  ASSERT_NE(oServices.find("이용약관"), std::string::npos);
  ASSERT_NE(oPrivacy.find("개인정보"), std::string::npos);
  eng::Handle<CAgreePopup> oPopup = Open(oServices, oPrivacy, EAgreePopupType::NORM);
  EXPECT_TRUE(IsShown(oPopup.Get(), "NormUI"));
  EXPECT_FALSE(IsShown(oPopup.Get(), "EUUI"));
  auto* pText = Find(Find(oPopup->GetNode(), "ServicesUI"), "ContentsText")->GetComponent<eng::Text>();
  EXPECT_EQ(pText->GetText(), oServices);
  // The label holds the whole text, so its scroll view reaches the end.
  EXPECT_GE(eng::RectTransform::Of(pText->GetNode())->GetSize().y, pText->GetPreferredHeight() - 1.0f);
  EXPECT_EQ(Find(Find(oPopup->GetNode(), "PrivacyUI"), "ContentsText")->GetComponent<eng::Text>()->GetText(), oPrivacy);

  BackKey();
  Frames(2);
  EXPECT_TRUE(oPopup.IsAlive());
  EXPECT_FALSE(oPopup->IsClose());
  // Shown without animation: "Contents" at rest at once.
  EXPECT_EQ(oPopup->ContentsRoot()->GetLocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(oPopup->ContentsRoot()->GetLocalPosition(), glm::vec3(0.0f));
}

TEST_F(CAgreePopupTest, TheEUFormOpensItsLinksAndClosesByOK) {
  // In this form the first two arguments are addresses to open, not the terms themselves.
  eng::Handle<CAgreePopup> oPopup = Open("https://a.example/terms", "https://a.example/privacy", EAgreePopupType::EU);
  EXPECT_FALSE(IsShown(oPopup.Get(), "NormUI"));
  EXPECT_TRUE(IsShown(oPopup.Get(), "EUUI"));
  Click(oPopup->GetNode(), "ServicesURLText");
  Click(oPopup->GetNode(), "PrivacyURLText");
  EXPECT_EQ(m_oOpened, (std::vector<std::string>{"https://a.example/terms", "https://a.example/privacy"}));
  // The Korean switches do nothing here.
  oPopup->OnTouchServicesAgreeBtn();
  oPopup->OnTouchPrivacyAgreeBtn();
  EXPECT_FALSE(oPopup->IsClose());
  BackKey();
  EXPECT_FALSE(oPopup->IsClose());
  Click(oPopup->GetNode(), "OKBtn");
  EXPECT_TRUE(oPopup->IsClose());
  // The callback and the destruction follow in the frames after the click, not in the click
  // itself.
  Frames(2);
  EXPECT_EQ(m_nCloses, 1);
  EXPECT_FALSE(oPopup.IsAlive());
}

TEST_F(CAgreePopupTest, AnEmptyAddressOpensNothing) {
  // Only the services address is empty, and only its link is tapped: the opener must not be called
  // with an empty text.
  eng::Handle<CAgreePopup> oPopup = Open("", "https://a.example/privacy", EAgreePopupType::EU);
  Click(oPopup->GetNode(), "ServicesURLText");
  EXPECT_TRUE(m_oOpened.empty());
}

}  // namespace
