/*
 * Drives a stand-alone scene for trying out the dialogs by hand. Awake marks the app as started,
 * and Start fills in whatever a full start would have left ready (canvas size, screen roots,
 * tables, managers) before it wires the buttons. Each button runs one action, and popup answers
 * come back through callbacks that write to a text node. Callbacks that need the scene manager
 * hold a handle to it, since a popup or button may outlive it.
 */
#include "framework/shell/dialog/CDialogSampleSceneManager.h"

#include <array>
#include <functional>

#include "framework/shell/KCDefine.h"
#include "framework/shell/dialog/CAgreePopup.h"
#include "framework/shell/dialog/CAlertPopup.h"
#include "framework/shell/dialog/CIndicatorManager.h"
#include "framework/shell/dialog/CToastPopupManager.h"
#include "framework/shell/layout/CScreenLayout.h"
#include "framework/storage/CStringTable.h"
#include "framework/storage/CValueTable.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::array<const char*, 3> LANGUAGES{"English", "Korean", "Thai"};

std::string Str(const char* a_pKey) { return CStringTable::Inst().GetString(a_pKey); }

}  // namespace

void CDialogSampleSceneManager::Awake() {
  // The flags are set before the base Awake runs, and only if nothing has started the app yet;
  // otherwise the recorded start scene stays as it was.
  if (!IsAwake) {
    IsAwake = true;
    AwakeSceneName = SCENE_NAME;
    IsInit = IsSetup = IsLateSetup = true;
  }
  CSceneManager::Awake();
}

void CDialogSampleSceneManager::Start() {
  // The base Start goes first, so the fallbacks below fill only what is still unset after it.
  CSceneManager::Start();
  // Standing alone, nothing has measured the canvas: take the screen's.
  if (CanvasSize.x <= 0.0f || CanvasSize.y <= 0.0f) {
    const eng::AppFacts& stApp = eng::AppFacts::Instance();
    CanvasSize = CScreenLayout::CanvasSizeFor(
        glm::vec2(static_cast<float>(stApp.screenWidth), static_cast<float>(stApp.screenHeight)));
  }
  // The scene's own roots stand in only where no screen layer exists; a layer that is already
  // there is kept.
  if (ScreenPopupUIRoot.Get() == nullptr) ScreenPopupUIRoot = PopupUIRoot();
  if (ScreenTopmostUIRoot.Get() == nullptr) ScreenTopmostUIRoot = TopmostUIRoot();
  CValueTable::Inst().LoadValuesFromRes(KCDefine::U_TABLE_P_G_COMMON_VALUE);
  LoadLanguage();
  CToastPopupManager::Create();
  CIndicatorManager::Create();

  eng::Handle<CDialogSampleSceneManager> oSelf(this);
  // Looks the button up by node name under the UI root. A missing root, node or Button component
  // is skipped silently, so the scene file may leave buttons out, but a misspelt name gives no
  // warning.
  auto Wire = [&](const char* a_pName, std::function<void(CDialogSampleSceneManager*)> a_oAction) {
    eng::Node* pNode = SubNode(ENodeRef::UI_ROOT) != nullptr ? SubNode(ENodeRef::UI_ROOT)->FindInSubtree(a_pName) : nullptr;
    if (auto* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr) {
      pButton->onClick.AddListener([oSelf, a_oAction] {
        // The handle is resolved at click time, so a click after this manager has gone does
        // nothing.
        if (CDialogSampleSceneManager* pSelf = oSelf.Get()) a_oAction(pSelf);
      });
    }
  };
  Wire("btn_alert", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->OpenAlert(true); });
  Wire("btn_alert_one", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->OpenAlert(false); });
  Wire("btn_toasts", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->ShowToasts(); });
  Wire("btn_indicator", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->HoldIndicator(); });
  Wire("btn_agree_norm", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->OpenAgreePopup(false); });
  Wire("btn_agree_eu", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->OpenAgreePopup(true); });
  Wire("btn_lang", [](CDialogSampleSceneManager* a_oSelf) { a_oSelf->NextLanguage(); });
}

void CDialogSampleSceneManager::OnDestroy() {
  // Stopped before the base teardown, so the delayed close cannot fire once this scene manager is
  // gone.
  m_oIndicatorDelay.Kill();
  CSceneManager::OnDestroy();
}

void CDialogSampleSceneManager::LoadLanguage() {
  // The shared table is loaded first, then the language's own, whose name is the shared name plus
  // a suffix: index 1 gives "_Korean".
  CStringTable::Inst().LoadStringsFromRes(KCDefine::U_TABLE_P_G_COMMON_STRING);
  CStringTable::Inst().LoadStringsFromRes(KCDefine::U_TABLE_P_G_COMMON_STRING + "_" + LANGUAGES[m_nLanguage]);
  SetText("txt_lang", std::string("Language: ") + LANGUAGES[m_nLanguage]);
}

void CDialogSampleSceneManager::NextLanguage() {
  // Wraps around the array: 0, 1, 2, then (2 + 1) % 3 = 0. The index therefore always stays valid
  // for LANGUAGES.
  m_nLanguage = (m_nLanguage + 1) % static_cast<int>(LANGUAGES.size());
  LoadLanguage();
}

void CDialogSampleSceneManager::OpenAlert(bool a_bIsTwoButtons) {
  // The texts are looked up at the moment of opening, so the alert is built from the language
  // loaded last.
  CAlertPopup::DataMap oData{{CAlertPopup::KEY_TITLE, Str("ALERT_P_TITLE")},
                             {CAlertPopup::KEY_MSG, Str(a_bIsTwoButtons ? "QUIT_P_MSG" : "UPDATE_P_MSG")},
                             {CAlertPopup::KEY_OK_BTN_TEXT, Str("ALERT_P_OK_BTN_TEXT")}};
  // The one-button form leaves the cancel key out of the map altogether instead of giving it an
  // empty text.
  if (a_bIsTwoButtons) oData[CAlertPopup::KEY_CANCEL_BTN_TEXT] = Str("ALERT_P_CANCEL_BTN_TEXT");
  eng::Handle<CDialogSampleSceneManager> oSelf(this);
  auto* pAlert = CAlertPopup::Create("AlertPopup", KCDefine::U_OBJ_P_G_ALERT_POPUP, ScreenPopupUIRoot.Get(), oData,
                                     [oSelf](CAlertPopup*, bool a_bIsOK) {
                                       if (CDialogSampleSceneManager* pSelf = oSelf.Get()) {
                                         pSelf->SetText("txt_result", a_bIsOK ? "Alert: OK" : "Alert: Cancel");
                                       }
                                     });
  if (pAlert != nullptr) pAlert->Show(nullptr, nullptr);
}

void CDialogSampleSceneManager::ShowToasts() {
  // All three are queued in the same call and shown in this order. The 1.2 seconds of each start
  // only when its show animation has finished, so the whole run takes longer than 3.6 seconds.
  for (const char* pMsg : {"Saved", "3 gun pieces received", "A life is back"}) CToastPopupManager::Inst().Show(pMsg, 1.2f);
}

void CDialogSampleSceneManager::HoldIndicator() {
  CIndicatorManager::Inst().Show(true, true, false);
  m_oIndicatorDelay.Kill();
  // The delay runs on unscaled time, so it ends on schedule even when the game's time scale is 0.
  m_oIndicatorDelay = eng::TweenDelay(2.0f).SetUpdate(true).OnComplete([] {
    if (CIndicatorManager::IsCreated()) CIndicatorManager::Inst().Close();
  });
}

void CDialogSampleSceneManager::OpenAgreePopup(bool a_bIsEU) {
  auto* pPopup = CPopup::Create<CAgreePopup>("AgreePopup", CAgreePopup::OBJ_PATH, PopupUIRoot());
  if (pPopup == nullptr) return;
  // The EU form is given two web addresses, while the normal form is given the full texts
  // themselves. A text asset that fails to load becomes an empty string, and the popup still
  // opens.
  if (a_bIsEU) {
    pPopup->Init("https://longshot.example.com/terms", "https://longshot.example.com/privacy", EAgreePopupType::EU);
  } else {
    const std::string oServices = eng::LoadTextAsset("Datas/AgreeScene/AS_Services_Korean").value_or("");
    const std::string oPrivacy = eng::LoadTextAsset("Datas/AgreeScene/AS_Privacy_Korean").value_or("");
    pPopup->Init(oServices, oPrivacy, EAgreePopupType::NORM);
  }
  eng::Handle<CDialogSampleSceneManager> oSelf(this);
  // The second argument is the close callback, so the result text changes when the popup closes,
  // not when it appears.
  pPopup->Show(nullptr, [oSelf](CPopup*) {
    if (CDialogSampleSceneManager* pSelf = oSelf.Get()) pSelf->SetText("txt_result", "Consent given");
  });
}

void CDialogSampleSceneManager::SetText(const char* a_pNodeName, const std::string& a_oText) {
  eng::Node* pRoot = SubNode(ENodeRef::UI_ROOT);
  // A missing root, node or Text component leaves the scene unchanged without an error.
  eng::Node* pNode = pRoot != nullptr ? pRoot->FindInSubtree(a_pNodeName) : nullptr;
  if (auto* pText = pNode != nullptr ? pNode->GetComponent<eng::Text>() : nullptr) pText->SetText(a_oText);
}
