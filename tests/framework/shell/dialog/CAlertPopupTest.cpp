/*
 * Checks the alert popup: its answers, its layout and its texts. Open() builds an alert from a
 * data map and records each answer in m_oAnswers, so a test can tell a single answer from a
 * repeated one. The layout test turns the elements into rectangles in one common space and
 * compares their edges. Closing takes real time, so the tests wait before they expect an alert to
 * be gone.
 */
#include "framework/shell/dialog/CAlertPopup.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/shell/dialog/DialogTestSupport.h"

namespace {

class CAlertPopupTest : public dialog_test::DialogTest {
 protected:
  // Opens an alert from the shipped template and records its answers.
  CAlertPopup* Open(const CAlertPopup::DataMap& a_oData) {
    // The answer callback goes in here, at creation. Show() below gets no callbacks, so m_oAnswers
    // is filled by this one alone.
    auto* pAlert = CAlertPopup::Create("AlertPopup", KCDefine::U_OBJ_P_G_ALERT_POPUP, m_oPopupRoot.Get(), a_oData,
                                       [this](CAlertPopup*, bool a_bIsOK) { m_oAnswers.push_back(a_bIsOK); });
    EXPECT_NE(pAlert, nullptr);
    if (pAlert != nullptr) pAlert->Show(nullptr, nullptr);
    return pAlert;
  }
  static CAlertPopup::DataMap Data(const std::string& a_oMsg, bool a_bIsTwoButtons) {
    CAlertPopup::DataMap oData{{"Title", "Notice"}, {"Msg", a_oMsg}, {"OKBtnText", "OK"}};
    // Leaving the key out is what makes a one-button alert.
    if (a_bIsTwoButtons) oData["CancelBtnText"] = "Cancel";
    return oData;
  }
  static eng::RectTransform* Rect(CAlertPopup* a_oAlert, const char* a_pName) {
    return eng::RectTransform::Of(Find(a_oAlert->ContentsRoot(), a_pName));
  }
  // The element's rect in the space of "Contents" (its centre and size).
  static eng::Rect RectIn(CAlertPopup* a_oAlert, const char* a_pName) {
    eng::RectTransform* pRect = Rect(a_oAlert, a_pName);
    const glm::vec2 stPos = pRect->GetAnchoredPosition(), stSize = pRect->GetSize();
    // The position is the centre, so half the size is taken off to get the lower left corner. A
    // centre of 0 with a width of 200 gives x = -100, and x + width is then the right edge at 100.
    return {stPos.x - stSize.x / 2.0f, stPos.y - stSize.y / 2.0f, stSize.x, stSize.y};
  }

  std::vector<bool> m_oAnswers;
};

// Every answer reaches the caller once: the buttons, and the back key, which
// answers as cancel does (OK when there is only the OK button).
TEST_F(CAlertPopupTest, EveryWayOutAnswersOnce) {
  const struct {
    const char* m_pName;
    bool m_bIsTwoButtons;
    const char* m_pButton;  // null: the back key
    bool m_bAnswer;
  } oCases[] = {
      {"OK", true, "OKBtn", true},
      {"cancel", true, "CancelBtn", false},
      {"back key, two buttons", true, nullptr, false},
      {"back key, one button", false, nullptr, true},
  };
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    m_oAnswers.clear();
    eng::Handle<CAlertPopup> oAlert = Open(Data("Quit?", stCase.m_bIsTwoButtons));
    RealSeconds(0.5f);
    if (stCase.m_pButton != nullptr) {
      Click(oAlert->ContentsRoot(), stCase.m_pButton);
      // The alert is still there at this moment, because it is destroyed only some time after
      // closing starts. The second tap must not add an answer.
      Click(oAlert->ContentsRoot(), stCase.m_pButton);  // a second tap while it closes
    } else {
      BackKey();
      BackKey();
    }
    EXPECT_TRUE(oAlert->IsClose());
    RealSeconds(0.5f);
    EXPECT_FALSE(oAlert.IsAlive());
    // Compared as a whole vector, so a second answer fails the check just as a wrong one does.
    EXPECT_EQ(m_oAnswers, std::vector<bool>{stCase.m_bAnswer});
    EXPECT_TRUE(Stack().empty());
  }
}

TEST_F(CAlertPopupTest, AnAlertClosedFromBelowStillAnswers) {
  // The base class has to be named, since the Open() of this fixture hides the one it inherits.
  eng::Handle<CSamplePopup> oBelow = PopupTest::Open("Below", 1.0f);
  eng::Handle<CAlertPopup> oAlert = Open(Data("Quit?", true));
  RealSeconds(0.5f);
  // Closing a popup also closes the one above it. The alert then answers false, as with cancel,
  // and does so at once, without waiting for its own end.
  oBelow->Close();
  EXPECT_TRUE(oAlert->IsClose());
  EXPECT_EQ(m_oAnswers, std::vector<bool>{false});
}

// The frame grows around its texts and holds every element; a missing cancel
// text leaves one centred OK button.
TEST_F(CAlertPopupTest, TheFrameIsLaidOutAroundTheTexts) {
  const std::string oLong =
      "A new version is available with new guns, new stages and many fixes. Would you like to update now?";
  const struct {
    const char* m_pName;
    std::string m_oMsg;
    bool m_bIsTwoButtons;
  } oCases[] = {
      {"short, two buttons", "Quit?", true},
      {"short, one button", "Quit?", false},
      {"long, two buttons", oLong, true},
      {"three lines, one button", "One\nTwo\nThree", false},
  };
  // Filled by the first case and kept for the later ones. Both "Quit?" cases skip the height
  // comparison; the long and the three-line message must each give a taller frame.
  std::optional<float> fShortHeight;
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    eng::Handle<CAlertPopup> oAlert = Open(Data(stCase.m_oMsg, stCase.m_bIsTwoButtons));
    RealSeconds(0.5f);
    const eng::Rect stBG = RectIn(oAlert.Get(), "BGImg");
    const eng::Rect stMsg = RectIn(oAlert.Get(), "MsgText");
    const eng::Rect stTitle = RectIn(oAlert.Get(), "TitleText");
    const eng::Rect stOK = RectIn(oAlert.Get(), "OKBtn");
    // Edges that touch still count as inside. The lambda refers to this round's frame.
    auto Inside = [&stBG](const eng::Rect& a_stRect) {
      return a_stRect.x >= stBG.x && a_stRect.y >= stBG.y && a_stRect.x + a_stRect.width <= stBG.x + stBG.width &&
             a_stRect.y + a_stRect.height <= stBG.y + stBG.height;
    };
    EXPECT_GE(stBG.width, oAlert->MinBGSize.x);
    EXPECT_TRUE(Inside(stMsg));
    EXPECT_TRUE(Inside(stTitle));
    EXPECT_TRUE(Inside(stOK));
    // Title above the message above the buttons, without overlaps.
    EXPECT_GE(stTitle.y, stMsg.y + stMsg.height);
    // y grows upwards: y is the lower edge and y + height the upper one. The message's lower edge
    // must not lie below the top of the button.
    EXPECT_GE(stMsg.y, stOK.y + stOK.height);
    // The message is as tall as its lines.
    EXPECT_GE(stMsg.height, 30.0f * static_cast<float>(std::count(stCase.m_oMsg.begin(), stCase.m_oMsg.end(), '\n') + 1));

    eng::Node* pCancel = Find(oAlert->ContentsRoot(), "CancelBtn");
    // The cancel button exists in both forms and is merely switched off when unused, so Find()
    // returns it either way.
    EXPECT_EQ(pCancel->IsActiveSelf(), stCase.m_bIsTwoButtons);
    if (stCase.m_bIsTwoButtons) {
      const eng::Rect stCancel = RectIn(oAlert.Get(), "CancelBtn");
      EXPECT_TRUE(Inside(stCancel));
      // Side by side, the gap centred.
      EXPECT_FLOAT_EQ(stCancel.y, stOK.y);
      EXPECT_NEAR(stCancel.x - (stOK.x + stOK.width), CValueTable::Inst().GetFloat("OFFSET_H_ALERT_P_BTN"), 0.01f);
      // The right edge of OK and the left edge of cancel lie equally far from the middle, so they
      // add up to 0. A gap of 20 would put them at -10 and 10.
      EXPECT_NEAR(stOK.x + stOK.width + stCancel.x, 0.0f, 0.01f);
    } else {
      EXPECT_NEAR(stOK.x + stOK.width / 2.0f, 0.0f, 0.01f);
    }
    if (!fShortHeight) fShortHeight = stBG.height;
    if (stCase.m_oMsg != "Quit?") {
      EXPECT_GT(stBG.height, *fShortHeight);
    }
    // Closed and waited for, so each case is measured with no earlier alert left open.
    oAlert->Close();
    RealSeconds(0.5f);
  }
}

TEST_F(CAlertPopupTest, TheTextsComeFromTheData) {
  CAlertPopup* pAlert = Open({{"Title", "T"}, {"Msg", "M"}, {"OKBtnText", "Yes"}, {"CancelBtnText", "No"}});
  auto TextOf = [pAlert](const char* a_pName) {
    // The same lookup serves the plain labels and the buttons, whose text is found from the
    // button's node.
    return Find(pAlert->ContentsRoot(), a_pName)->GetComponentInChildren<eng::Text>(true)->GetText();
  };
  EXPECT_EQ(TextOf("TitleText"), "T");
  EXPECT_EQ(TextOf("MsgText"), "M");
  EXPECT_EQ(TextOf("OKBtn"), "Yes");
  EXPECT_EQ(TextOf("CancelBtn"), "No");
  EXPECT_TRUE(pAlert->IsTwoButtons());
}

}  // namespace
