#pragma once
// Fixture of the popup tests: the main scene fixture with the shipped balance
// tables, and a lookup of an open popup by its node name below the popup root.
#include <string>

#include "../main/MainSceneTestSupport.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/popup/CPopup.h"
#include "game/data/DataManager.h"

namespace game_popup_test {

class PopupTest : public main_test::MainSceneTest {
 protected:
  SubMainSceneManager* Open_Main() {
    DataManager::Get_Csv_Data();
    SubMainSceneManager* pMain = Open();
    Seconds(3.0f);  // the loading overlay of the first start is gone
    return pMain;
  }
  // The open popup named `a_oName`, or null (none, or already destroyed).
  template <typename T>
  T* Find_Popup(const std::string& a_oName) {
    eng::Node* pRoot = SubMainSceneManager::instance->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT);
    eng::Node* pNode = pRoot != nullptr ? pRoot->FindInSubtree(a_oName) : nullptr;
    return pNode != nullptr ? pNode->GetComponent<T>() : nullptr;
  }
  bool Is_Open(const std::string& a_oName) {
    eng::Node* pRoot = SubMainSceneManager::instance->SubNode(CSceneManager::ENodeRef::POPUP_UI_ROOT);
    eng::Node* pNode = pRoot != nullptr ? pRoot->FindInSubtree(a_oName) : nullptr;
    if (pNode == nullptr) return false;
    CPopup* pPopup = pNode->GetComponent<CPopup>();
    return pPopup != nullptr && !pPopup->IsClose();
  }
};

}  // namespace game_popup_test
