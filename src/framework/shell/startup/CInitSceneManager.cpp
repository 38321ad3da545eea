/*
 * Boots the app in timed steps: indicator, offsets, singletons, stored data, then the splash
 * scene. CreateSingletons and Setup are virtual and run in that order, because Setup loads into
 * the tables and storages and configures the sound manager that CreateSingletons made. The waits
 * between steps hand control back to the engine instead of doing everything in one go. The blind
 * layer is held in a static reference, so it is built once and shared by later scene managers.
 */
#include "framework/shell/startup/CInitSceneManager.h"

#include "framework/services/ads/CAdsManager.h"
#include "framework/services/analytics/CFlurryManager.h"
#include "framework/services/social/CFacebookManager.h"
#include "framework/shell/bridge/CDeviceFunc.h"
#include "framework/shell/bridge/CDeviceMsgReceiver.h"
#include "framework/shell/bridge/COrbelMsgSender.h"
#include "framework/shell/dialog/CAgreePopup.h"
#include "framework/shell/CLogManager.h"
#include "framework/shell/dialog/CIndicatorManager.h"
#include "framework/shell/dialog/CToastPopupManager.h"
#include "framework/shell/loader/CSceneLoader.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "framework/shell/resource/CResManager.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "framework/shell/schedule/CTaskManager.h"
#include "framework/shell/sound/CSndManager.h"
#include "framework/shell/startup/CStartupFunc.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"
#include "framework/storage/CCommonUserInfoStorage.h"
#include "framework/storage/CDeviceInfoTable.h"
#include "framework/storage/CPluginInfoTable.h"
#include "framework/storage/CProjInfoTable.h"
#include "framework/storage/CStringTable.h"
#include "framework/storage/CValueTable.h"
#include "platform/core/SceneFile.h"
#include "platform/core/WallClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

void CInitSceneManager::Start() {
  CSceneManager::Start();
  StartRoutine(OnStart());
}

eng::Routine CInitSceneManager::OnStart() {
  CStartupFunc::LogStep(KCDefine::B_SCENE_NAME_INIT);
  if (Hooks().ShowIndicator) Hooks().ShowIndicator(true, false);
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  SetupOffsets();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  CreateSingletons();
  Setup();
  co_await eng::WaitSeconds(CStartupFunc::STEP_DELAY);
  // Set only after Setup has returned, since the agree, intro and late setup scenes test it before
  // touching storages and starting their own routines. It has to be true before the next scene
  // loads.
  IsInit = true;
  CStartupFunc::LoadSingleScene(KCDefine::B_SCENE_NAME_SPLASH);
}

// An override has to keep these objects, because the base Setup uses the value and string tables,
// the three storages and the sound manager.
void CInitSceneManager::CreateSingletons() {
  CLogManager::Create();
  CSndManager::Create();
  CResManager::Create();
  CTaskManager::Create();
  CScheduleManager::Create();
  CNavStackManager::Create();
  CToastPopupManager::Create();
  CIndicatorManager::Create();
  CAdsManager::Create();
  CFlurryManager::Create();
  CFacebookManager::Create();
  CSceneLoader::Create();
  COrbelMsgSender::Create();
  CDeviceMsgReceiver::Create();
  CValueTable::Create();
  CStringTable::Create();
  // This build has no build-tool tables (build info, build options, define symbols).
  CProjInfoTable::Inst();
  CDeviceInfoTable::Inst();
  CPluginInfoTable::Inst();
  CCommonAppInfoStorage::Create();
  CCommonUserInfoStorage::Create();
  CCommonGameInfoStorage::Create();

  // The device bridge serves those that talk to the plug-in, and links open
  // through the device.
  std::shared_ptr<CDeviceMsgSender> oSender = COrbelMsgSender::SharedSender();
  // From here on the detailed Vibrate call goes through the bridge instead of straight to the
  // device. The managers must exist before they are given the sender.
  CSndManager::Inst().SetDeviceMsgSender(oSender);
  CIndicatorManager::Inst().SetDeviceMsgSender(oSender);
  CAdsManager::Inst().SetDeviceMsgSender(oSender);
  CAgreePopup::SetURLOpener([](const std::string& a_oURL) { CDeviceFunc::OpenURL(a_oURL); });
}

void CInitSceneManager::Setup() {
  SetupBlindUI();
  CValueTable::Inst().LoadValuesFromRes(KCDefine::U_TABLE_P_G_COMMON_VALUE);
  CStringTable::Inst().LoadStringsFromRes(KCDefine::U_TABLE_P_G_COMMON_STRING);

  CCommonAppInfoStorage& oAppStorage = CCommonAppInfoStorage::Inst();
  // Loading comes before the stamp below, so that saving writes the new play time together with
  // the loaded fields rather than over them.
  oAppStorage.LoadAppInfo();
  CCommonUserInfoStorage::Inst().LoadUserInfo();
  CCommonGameInfo& oGameInfo = CCommonGameInfoStorage::Inst().LoadGameInfo();
  oAppStorage.AppInfo().SetLastPlayTime(eng::Now());
  oAppStorage.SaveAppInfo();

  CSndManager& oSnd = CSndManager::Inst();
  // The background player takes its settings at once, as it was made when the sound manager woke.
  // The effect settings are mainly stored for now: effect players are made at their first play and
  // pick them up then.
  oSnd.SetBGSndVolume(oGameInfo.BGSndVolume());
  oSnd.SetFXSndsVolume(oGameInfo.FXSndsVolume());
  oSnd.SetIsMuteBGSnd(oGameInfo.IsMuteBGSnd());
  oSnd.SetIsMuteFXSnds(oGameInfo.IsMuteFXSnds());
  oSnd.IsDisableVibrate = oGameInfo.IsDisableVibrate();
}

void CInitSceneManager::SetupBlindUI() {
  // The reference is static, so if this scene runs again while the layer is alive, no second one
  // is made.
  if (m_oBlindUI.Get() != nullptr) return;
  eng::Node* pRoot = CStartupFunc::CreateScreenUI(KCDefine::IS_OBJ_P_SCREEN_BLIND_UI, "BlindUI", "ScreenBlindUIs", 3);
  if (pRoot == nullptr) return;
  // The images hang under the returned root, but the canvas sits on its parent; the reference
  // therefore holds the parent, while ScreenBlindUIRoot holds the inner node.
  m_oBlindUI = pRoot->GetParent();
  ScreenBlindUIRoot = pRoot;
  for (const char* pName : {"LeftBlindImg", "RightBlindImg", "TopBlindImg", "BottomBlindImg"}) {
    CreateBlindImg(pName, pRoot);
  }
  SetupCanvas(m_oBlindUI->GetComponent<eng::Canvas>());
}

// Returns null when the template cannot be instantiated; SetupBlindUI ignores the result, so the
// other images are still made.
eng::Node* CInitSceneManager::CreateBlindImg(const std::string& a_oName, eng::Node* a_oParent) {
  eng::Node* pImg = eng::InstantiateTemplate(*GetNode()->GetWorld(), KCDefine::IS_OBJ_P_SCREEN_BLIND_IMG, a_oParent);
  if (pImg == nullptr) return nullptr;
  pImg->SetName(a_oName);
  if (auto* pImage = pImg->GetComponent<eng::Image>()) {
    // Fully transparent and no raycast target, so the image neither shows nor takes touches meant
    // for the UI beneath it.
    pImage->SetColor(eng::Color::Clear());
    pImage->SetRaycastTarget(false);
  }
  return pImg;
}
