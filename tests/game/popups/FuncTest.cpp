/*
 * Opens the game's standard questions through Func and checks when one may appear, what it says
 * and whether its callback runs. The dialog fixture supplies the popup layer, the clicks and the
 * passing of real time. Only one alert may be open at a time, so the tests close one before they
 * expect the next.
 */
#include "game/popups/Func.h"

#include <gtest/gtest.h>

#include "framework/shell/dialog/DialogTestSupport.h"

namespace {

class FuncTest : public dialog_test::DialogTest {};

TEST_F(FuncTest, OneAlertAtATimeOnThePopupLayer) {
  std::vector<std::string> oAnswers;
  // Makes a callback that notes who answered and how. It refers to oAnswers, so that list must
  // outlive the popups using it.
  auto Record = [&oAnswers](const char* a_pWho) {
    return [&oAnswers, a_pWho](CAlertPopup*, bool a_bIsOK) { oAnswers.push_back(std::string(a_pWho) + (a_bIsOK ? " OK" : " cancel")); };
  };
  eng::Handle<CAlertPopup> oFirst = Func::ShowQuitPopup(Record("first"));
  ASSERT_TRUE(oFirst.IsAlive());
  EXPECT_EQ(oFirst->GetNode()->GetName(), "AlertPopup");
  EXPECT_EQ(oFirst->GetNode()->GetParent(), m_oPopupRoot.Get());
  RealSeconds(0.5f);

  // While it is open, another one is refused and its callback never runs.
  EXPECT_EQ(Func::ShowUpdatePopup(Record("second")), nullptr);
  EXPECT_EQ(Func::ShowAlertPopup({{"Title", "T"}, {"Msg", "M"}, {"OKBtnText", "OK"}}, Record("third")), nullptr);
  Click(oFirst->ContentsRoot(), "CancelBtn");
  RealSeconds(0.5f);
  // A single entry also proves that the two refused callbacks were dropped and not kept for later.
  EXPECT_EQ(oAnswers, std::vector<std::string>{"first cancel"});

  // Once it is closing, the next one may open (an answer may lead to another question).
  eng::Handle<CAlertPopup> oNext = Func::ShowUpdatePopup(Record("next"));
  ASSERT_TRUE(oNext.IsAlive());
  Click(oNext->ContentsRoot(), "OKBtn");
  // Asked right after the click, with no time passed: an alert that is still closing no longer
  // blocks a new one.
  EXPECT_NE(Func::ShowQuitPopup(Record("after")), nullptr);
  RealSeconds(0.5f);
  EXPECT_EQ(oAnswers, (std::vector<std::string>{"first cancel", "next OK"}));
}

TEST_F(FuncTest, TheQuestionsReadTheStringTable) {
  const struct {
    const char* m_pName;
    CAlertPopup* (*m_pShow)(CAlertPopup::AlertCallback);
    const char* m_pMsgKey;
  } oCases[] = {{"quit", &Func::ShowQuitPopup, "QUIT_P_MSG"}, {"update", &Func::ShowUpdatePopup, "UPDATE_P_MSG"}};
  for (const auto& stCase : oCases) {
    SCOPED_TRACE(stCase.m_pName);
    // A null callback is allowed; the question just opens without anyone to tell.
    eng::Handle<CAlertPopup> oAlert = stCase.m_pShow(nullptr);
    ASSERT_TRUE(oAlert.IsAlive());
    auto TextOf = [&oAlert](const char* a_pName) {
      return Find(oAlert->ContentsRoot(), a_pName)->GetComponentInChildren<eng::Text>(true)->GetText();
    };
    const CStringTable& oTable = CStringTable::Inst();
    EXPECT_EQ(TextOf("TitleText"), oTable.GetString("ALERT_P_TITLE"));
    EXPECT_EQ(TextOf("MsgText"), oTable.GetString(stCase.m_pMsgKey));
    EXPECT_EQ(TextOf("OKBtn"), oTable.GetString("ALERT_P_OK_BTN_TEXT"));
    EXPECT_EQ(TextOf("CancelBtn"), oTable.GetString("ALERT_P_CANCEL_BTN_TEXT"));
    EXPECT_NE(TextOf("MsgText"), stCase.m_pMsgKey);  // the shipped table has it
    // Without closing it and waiting, the next row's question would be refused.
    oAlert->Close();
    RealSeconds(0.5f);
  }
}

TEST_F(FuncTest, WithoutThePopupLayerNothingOpens) {
  // Empties the shared reference to the popup layer, so there is nowhere to put a dialog: the call
  // must return null and leave the callback alone.
  CSceneManager::ScreenPopupUIRoot.Reset();
  bool bIsCalled = false;
  EXPECT_EQ(Func::ShowQuitPopup([&bIsCalled](CAlertPopup*, bool) { bIsCalled = true; }), nullptr);
  EXPECT_FALSE(bIsCalled);
}

}  // namespace
