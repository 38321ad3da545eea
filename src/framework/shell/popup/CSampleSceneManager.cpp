/*
 * Runs a scene by itself: it wires three buttons to a popup and two file dialogs, refreshes a
 * clock on each update and writes dialog results to a text. Nodes are found by name under the UI
 * root, and a missing node or component is skipped without a message.
 */
#include "framework/shell/popup/CSampleSceneManager.h"

#include <cstdio>

#include "framework/shell/popup/CSamplePopup.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void CSampleSceneManager::Awake() {
  // Done before the base Awake, so that it already finds the app marked as set up. If IsAwake is
  // already true, the flags and AwakeSceneName stay as they are.
  if (!IsAwake) {
    IsAwake = true;
    AwakeSceneName = SCENE_NAME;
    IsInit = IsSetup = IsLateSetup = true;
  }
  CSceneManager::Awake();
}


void CSampleSceneManager::Start() {
  CSceneManager::Start();
  eng::Handle<CSampleSceneManager> oSelf(this);
  auto Wire = [&](const char* a_pName, std::function<void(CSampleSceneManager*)> a_oAction) {
    eng::Node* pNode = SubNode(ENodeRef::UI_ROOT) != nullptr ? SubNode(ENodeRef::UI_ROOT)->FindInSubtree(a_pName) : nullptr;
    if (auto* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr) {
      // The listener outlives Start, so it takes copies of the handle and the action rather than
      // references.
      pButton->onClick.AddListener([oSelf, a_oAction] {
        if (CSampleSceneManager* pSelf = oSelf.Get()) a_oAction(pSelf);
      });
    }
  };
  Wire("btn_open", [](CSampleSceneManager* a_oSelf) { a_oSelf->OpenPopup(); });
  Wire("btn_save", [](CSampleSceneManager* a_oSelf) { a_oSelf->OpenDialog(true); });
  Wire("btn_load", [](CSampleSceneManager* a_oSelf) { a_oSelf->OpenDialog(false); });
}

void CSampleSceneManager::OnUpdate(float a_fDeltaTime) {
  CSceneManager::OnUpdate(a_fDeltaTime);
  char oBuffer[64];
  std::snprintf(oBuffer, sizeof oBuffer, "Game time %.1f s  (scale %.0f)", eng::Time::Instance().TimeSinceStart(),
                static_cast<double>(eng::Time::Instance().TimeScale()));
  SetText("txt_time", oBuffer);
}

void CSampleSceneManager::OpenPopup() {
  auto* pPopup = CPopup::Create<CSamplePopup>("SamplePopup", CSamplePopup::OBJ_PATH, PopupUIRoot());
  if (pPopup != nullptr) pPopup->Show(nullptr, nullptr);
}

void CSampleSceneManager::OpenDialog(bool a_bIsSave) {
  eng::Handle<CSampleSceneManager> oSelf(this);
  auto oOK = [oSelf](const std::vector<std::string>& a_oPaths) {
    // Only the first path is shown, and an empty list leaves just "Chosen: ". The handle covers a
    // scene that is gone before the dialog answers.
    if (CSampleSceneManager* pSelf = oSelf.Get()) pSelf->SetText("txt_result", "Chosen: " + (a_oPaths.empty() ? "" : a_oPaths[0]));
  };
  auto oCancel = [oSelf] {
    if (CSampleSceneManager* pSelf = oSelf.Get()) pSelf->SetText("txt_result", "Cancelled");
  };
  const std::string& oFolder = eng::AppFacts::Instance().persistentDataPath;
  if (a_bIsSave) {
    ShowSaveDialog(oOK, oCancel, oFolder);
  } else {
    ShowLoadDialog(oOK, oCancel, oFolder);
  }
}

void CSampleSceneManager::SetText(const char* a_pNodeName, const std::string& a_oText) {
  eng::Node* pRoot = SubNode(ENodeRef::UI_ROOT);
  eng::Node* pNode = pRoot != nullptr ? pRoot->FindInSubtree(a_pNodeName) : nullptr;
  if (auto* pText = pNode != nullptr ? pNode->GetComponent<eng::Text>() : nullptr) {
    // OnUpdate calls this each time, but the clock has one decimal: at 60 updates a second and
    // scale 1, about six in a row give the same text.
    if (pText->GetText() != a_oText) pText->SetText(a_oText);
  }
}
