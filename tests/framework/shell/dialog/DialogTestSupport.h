#pragma once
// The popup test world plus what the dialogs use: a topmost root beside the popup
// root (both lent to the screen layers), the shipped value and string tables, the
// dialog hooks, and a device bridge that records what it is sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/dialog/CDialogComponents.h"
#include "framework/shell/popup/PopupTestSupport.h"
#include "framework/storage/CStringTable.h"
#include "framework/storage/CValueTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dialog_test {

class CRecordingSender : public CDeviceMsgSender {
 public:
  std::vector<std::pair<std::string, std::string>> m_oSent;
  void Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback) override {
    m_oSent.emplace_back(a_oCmd, a_oMsg);
  }
};

class DialogTest : public popup_test::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    InstallDialogHooks();
    eng::Node* pCanvas = m_oPopupRoot->GetParent();
    eng::Node* pTopmost = pCanvas->CreateChild("TopmostUIs");
    eng::RectTransform::Of(pTopmost);
    m_oTopmostRoot = pTopmost;
    CSceneManager::ScreenPopupUIRoot = m_oPopupRoot;
    CSceneManager::ScreenTopmostUIRoot = m_oTopmostRoot;
    CValueTable::Inst().LoadValuesFromRes(KCDefine::U_TABLE_P_G_COMMON_VALUE);
    CStringTable::Inst().LoadStringsFromRes(KCDefine::U_TABLE_P_G_COMMON_STRING);
  }

  // Clicks the button named a_pName below a_oRoot (the wiring, not the pointer).
  static void Click(eng::Node* a_oRoot, const char* a_pName) {
    eng::Node* pNode = a_oRoot != nullptr ? a_oRoot->FindInSubtree(a_pName) : nullptr;
    auto* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr;
    ASSERT_NE(pButton, nullptr) << a_pName;
    pButton->onClick.Invoke();
  }
  static eng::Node* Find(eng::Node* a_oRoot, const char* a_pName) {
    return a_oRoot != nullptr ? a_oRoot->FindInSubtree(a_pName) : nullptr;
  }
  static void BackKey() { CNavStackManager::Inst().SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN); }

  eng::Handle<eng::Node> m_oTopmostRoot;
};

}  // namespace dialog_test
