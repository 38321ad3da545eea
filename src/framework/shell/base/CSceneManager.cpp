/*
 * Brings up a scene when its manager awakes, then serves it with back-key handling, touch
 * blockers, screen fades, file dialogs and object pools. Awake leads to SetupScene, which finds
 * nodes by name, publishes those of the root scene as statics, and then takes the root or the
 * additive branch. Blockers sit in one static list under string keys; fades and dialogs are both
 * built on ShowTouchResponder and CloseTouchResponder, so a key stands for at most one listed
 * blocker. Sound, navigation stack, file browser and pool creation are reached through Hooks, each
 * tested for being set before it is called. Pools belong to one manager and must be added before
 * SpawnObj.
 */
#include "framework/shell/base/CSceneManager.h"

#include <cassert>
#include <utility>

#include "framework/shell/KCDefine.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
eng::Color ToColor(const glm::vec4& a_stColor) { return {a_stColor.r, a_stColor.g, a_stColor.b, a_stColor.a}; }

// The handle is empty when the scene is null, the node is missing or the node lacks a T, so
// callers test one thing only.
template <typename T>
eng::Handle<T> FindComponentOn(eng::Scene* a_oScene, std::string_view a_oName) {
  eng::Node* pNode = a_oScene != nullptr ? a_oScene->FindNode(a_oName) : nullptr;
  return pNode != nullptr ? eng::Handle<T>(pNode->GetComponent<T>()) : eng::Handle<T>();
}

template <typename T>
eng::Handle<T> FindComponentBelow(eng::Node* a_oNode) {
  return a_oNode != nullptr ? eng::Handle<T>(a_oNode->GetComponentInChildren<T>(true)) : eng::Handle<T>();
}

// The touch dispatcher of a responder: the first framework component on its node.
CComponent* ResponderDispatcher(eng::Node* a_oNode) {
  return a_oNode != nullptr ? a_oNode->GetComponent<CComponent>() : nullptr;
}
}  // namespace

// --- names and statics --------------------------------------------------------------
const std::array<std::string_view, CSceneManager::NUM_NODE_REFS>& CSceneManager::NodeNames() {
  // The order must match ENodeRef: FindSceneObjs stores the node called oNames[i] at index i, and
  // RootNode reads it back by enum value. "UIRoot" is 0, "Canvas" 1 and "CanvasObjs" 20. A string
  // too few still compiles and leaves an empty name at the end, so change the enum, the count and
  // this list together.
  static const std::array<std::string_view, NUM_NODE_REFS> oNames{
      "UIRoot",  "Canvas",     "UIs",     "AnchorUIs",  "LeftUIs",   "RightUIs",  "TopUIs",
      "BottomUIs", "PopupUIs", "TopmostUIs", "Base",    "ObjRoot",   "Objs",      "AnchorObjs",
      "LeftObjs", "RightObjs", "TopObjs",   "BottomObjs", "ObjCanvasRoot", "ObjCanvas", "CanvasObjs"};
  return oNames;
}

STSceneManagerHooks& CSceneManager::Hooks() {
  // Built on first use, so hooks can be installed before this file's own globals are initialised.
  // ResetStatics leaves them installed.
  static STSceneManagerHooks stHooks;
  return stHooks;
}

// Drops references without closing anything: listed blockers are forgotten, not destroyed, and
// waiting dialog callbacks are discarded without being called. Since IsAwake turns false, the next
// manager to awake goes through the first-start branch again.
void CSceneManager::ResetStatics() {
  IsAwake = IsInit = IsSetup = IsLateSetup = IsAppQuit = false;
  AwakeSceneName.clear();
  LeftUIOffset = RightUIOffset = TopUIOffset = BottomUIOffset = 0.0f;
  LeftObjOffset = RightObjOffset = TopObjOffset = BottomObjOffset = 0.0f;
  CanvasSize = glm::vec2(0.0f);
  CanvasScale = glm::vec3(0.0f);
  UICamera.Reset();
  MainCamera.Reset();
  UICanvas.Reset();
  PopupUICanvas.Reset();
  TopmostUICanvas.Reset();
  ObjCanvas.Reset();
  RootSceneManager.Reset();
  ScreenBlindUIRoot.Reset();
  ScreenPopupUIRoot.Reset();
  ScreenTopmostUIRoot.Reset();
  ScreenAbsUIRoot.Reset();
  for (auto& oRef : m_oRootNodes) oRef.Reset();
  m_oSequenceAniInfoList.clear();
  m_oSubSceneManagerList.clear();
  m_oDialogOKCallback = nullptr;
  m_oDialogCancelCallback = nullptr;
}

// Null when the last search did not find the node or when it has been destroyed since.
eng::Node* CSceneManager::RootNode(ENodeRef a_eRef) { return m_oRootNodes[static_cast<std::size_t>(a_eRef)].Get(); }

eng::Scene* CSceneManager::RootScene() {
  eng::World* pWorld = eng::World::Current();
  if (pWorld == nullptr) return nullptr;
  // The oldest loaded scene: the one loaded in single mode. The engine's active
  // scene is the same outside of loads, but while an additive scene is being built
  // the engine makes that one active, and its manager must not take it for the root.
  for (eng::Scene* pScene : pWorld->AllScenes()) {
    if (pScene->IsLoaded() && pScene->GetName() != PERSISTENT_SCENE_NAME) return pScene;
  }
  return nullptr;
}

std::string CSceneManager::RootSceneName() {
  eng::Scene* pScene = RootScene();
  return pScene != nullptr ? pScene->GetName() : std::string();
}

// The handle alone is not enough, because it changes only when FindSceneObjs runs; the name search
// confirms that the present root scene has such a node.
bool CSceneManager::IsExistsMainCamera() {
  eng::Scene* pScene = RootScene();
  return MainCamera.Get() != nullptr && pScene != nullptr && pScene->FindNode(MAIN_CAMERA_NAME) != nullptr;
}

CSceneManager* CSceneManager::FindSubSceneManager(const std::string& a_oSceneName) {
  auto oIter = m_oSubSceneManagerList.find(a_oSceneName);
  return oIter != m_oSubSceneManagerList.end() ? oIter->second.Get() : nullptr;
}

// Scenes are compared by name, not by pointer, so an additive scene needs a name different from
// the root's to be set up as a sub scene.
bool CSceneManager::IsRootScene() const { return RootSceneName() == SceneName(); }

glm::vec4 CSceneManager::ClearColor() const { return KCDefine::U_DEF_COLOR_CAMERA_BG; }
glm::vec4 CSceneManager::ScreenFadeInColor() const { return KCDefine::U_DEF_COLOR_SCREEN_FADE_IN; }
glm::vec4 CSceneManager::ScreenFadeOutColor() const { return KCDefine::U_DEF_COLOR_SCREEN_FADE_OUT; }
STSortingOrderInfo CSceneManager::UICanvasSortingOrderInfo() const { return KCDefine::U_DEF_SORTING_OI_UI_CANVAS; }
STSortingOrderInfo CSceneManager::ObjCanvasSortingOrderInfo() const { return KCDefine::U_DEF_SORTING_OI_OBJ_CANVAS; }

// --- lifecycle -----------------------------------------------------------------------
void CSceneManager::Awake() {
  CComponent::Awake();
  // The root manager is itself pushed on the navigation stack. Without this flag, BACK_KEY_DOWN
  // would make CComponent::OnReceiveNavStackEvent run its NavStackCallback and take it off.
  IsIgnoreNavStackEvent = true;
  // Runs for the first manager only. If the app was started in another scene than the init scene,
  // a switch to the init scene is queued, but the present scene is still set up below because the
  // switch waits for the end of the frame.
  if (!IsAwake) {
    IsInit = false;
    IsSetup = false;
    IsAwake = true;
    AwakeSceneName = RootSceneName();
    // The desktop has no screen sleep to switch off.
    eng::Time::Instance().SetTargetFrameRate(DEF_FRAME_RATE);
    if (AwakeSceneName != KCDefine::B_SCENE_NAME_INIT) LoadInitScene();
  }
  SetupScene();
}

void CSceneManager::Start() {
  CComponent::Start();
  if (Hooks().CloseIndicator) Hooks().CloseIndicator();
}

void CSceneManager::LoadInitScene() {
  eng::World* pWorld = GetNode()->GetWorld();
  const std::string& oName = KCDefine::B_SCENE_NAME_INIT;
  if (pWorld == nullptr || !pWorld->HasScene(oName)) {
    eng::LogError("CSceneManager: the scene '" + oName + "' does not exist; staying in '" + AwakeSceneName + "'");
    return;
  }
  // After the frame: the scene being opened is still being built.
  pWorld->RunAtEndOfFrame([oName] {
    // The lambda holds its own copy of the name and asks for the current world again, as the one
    // seen when queuing may be gone by then.
    if (eng::World* pCurrent = eng::World::Current()) pCurrent->LoadScene(oName, eng::LoadSceneMode::Single);
  });
}

void CSceneManager::OnDestroy() {
  // The base goes first: it runs the destroy, schedule and navigation hooks, so the removals below
  // come after those hooks have been used up.
  CComponent::OnDestroy();
  if (IsAppRunning() && IsRootScene()) {
    // Unused assets are released by their caches; nothing to collect here.
    if (CScheduleManager::IsCreated()) CScheduleManager::Inst().RemoveComponent(this);
    if (Hooks().NavStackRemove) Hooks().NavStackRemove(this);
    auto oIter = m_oSequenceAniInfoList.find(std::string(SCREEN_FADE_KEY));
    // Only the animation is stopped. The entry stays in the list, so the next root scene's
    // StartScreenFadeOutAni can still find the blocker under the same key and close it.
    if (oIter != m_oSequenceAniInfoList.end()) oIter->second.m_oSequence.Kill();
  }
  auto oIter = m_oSubSceneManagerList.find(m_oRegisteredName);
  // Two managers can share a scene name, and SetupDefObjs lets the first live one keep it. The
  // check stops the second from removing the first one's entry when it goes.
  if (oIter != m_oSubSceneManagerList.end() && oIter->second.Get() == this) m_oSubSceneManagerList.erase(oIter);
}

bool CSceneManager::OnMessage(std::string_view a_oMessage) {
  // The quit message ends here and is reported as handled; anything else goes to the base.
  if (a_oMessage != QUIT_MESSAGE) return CComponent::OnMessage(a_oMessage);
  OnApplicationQuit();
  return true;
}

void CSceneManager::OnApplicationQuit() {
  // Tweens are ended before IsAppQuit is set, so code that runs because of this call still sees
  // the flag as false.
  if (eng::World* pWorld = eng::World::Current()) pWorld->Tweens().KillAll(true);
  IsAppQuit = true;
}

// --- set-up --------------------------------------------------------------------------
void CSceneManager::SetupScene() {
  SetupLights();
  // Must come before the branch: it fills the root statics that both kinds of scene rely on, and
  // the sub branch then replaces only the members of its own manager.
  SetupDefObjs();
  if (IsRootScene()) {
    SetupRootScene();
  } else {
    SetupSubScene();
  }
}

void CSceneManager::SetupDefObjs() {
  m_oRegisteredName = SceneName();
  auto oIter = m_oSubSceneManagerList.find(m_oRegisteredName);
  // A manager that is gone does not hold its name.
  if (oIter == m_oSubSceneManagerList.end() || oIter->second.Get() == nullptr) {
    m_oSubSceneManagerList[m_oRegisteredName] = this;
  }
  // An additive scene's manager passes here too and refreshes the statics from the root scene, not
  // from its own. With no root scene, RootSceneManager and the found nodes become empty.
  eng::Scene* pRootScene = RootScene();
  eng::Node* pManagerNode = pRootScene != nullptr ? pRootScene->FindNode(SCENE_MANAGER_NAME) : nullptr;
  RootSceneManager = pManagerNode != nullptr ? pManagerNode->GetComponent<CSceneManager>() : nullptr;
  FindSceneObjs(pRootScene, true);
}

// Fills this manager's members from a_oScene and, with a_bIsStatic, copies the same results to the
// shared statics. Names that are not found overwrite the old value with an empty one, so nothing
// from an earlier scene lingers. SetupSubScene passes false to keep the root's statics.
void CSceneManager::FindSceneObjs(eng::Scene* a_oScene, bool a_bIsStatic) {
  const auto& oNames = NodeNames();
  for (std::size_t i = 0; i < NUM_NODE_REFS; ++i) {
    NodeRef oRef = a_oScene != nullptr ? a_oScene->FindNode(oNames[i]) : nullptr;
    m_oSubNodes[i] = oRef;
    if (a_bIsStatic) m_oRootNodes[i] = oRef;
  }
  m_oSubUICamera = FindComponentOn<eng::Camera>(a_oScene, UI_CAMERA_NAME);
  m_oSubMainCamera = FindComponentOn<eng::Camera>(a_oScene, MAIN_CAMERA_NAME);
  // The canvases are searched below nodes stored by the loop above, so the loop has to run first.
  m_oSubUICanvas = FindComponentBelow<eng::Canvas>(SubNode(ENodeRef::UI_BASE));
  m_oSubPopupUICanvas = FindComponentBelow<eng::Canvas>(SubNode(ENodeRef::POPUP_UI_ROOT));
  m_oSubTopmostUICanvas = FindComponentBelow<eng::Canvas>(SubNode(ENodeRef::TOPMOST_UI_ROOT));
  m_oSubObjCanvas = FindComponentBelow<eng::Canvas>(SubNode(ENodeRef::OBJ_CANVAS_BASE));
  if (a_bIsStatic) {
    UICamera = m_oSubUICamera;
    MainCamera = m_oSubMainCamera;
    UICanvas = m_oSubUICanvas;
    PopupUICanvas = m_oSubPopupUICanvas;
    TopmostUICanvas = m_oSubTopmostUICanvas;
    ObjCanvas = m_oSubObjCanvas;
  }
}

void CSceneManager::SetupRootScene() {
  SetupCamera();
  SetupRootObjs();
  // The agree scene is left out of all this: it is not scheduled, so OnUpdate never sees the back
  // key there through this path, and a blocker from a fade-in is not faded out. The canvases below
  // are set up in either case.
  if (IsRootScene() && SceneName() != KCDefine::B_SCENE_NAME_AGREE) {
    // The engine does not call OnUpdate itself; without this registration the back key would go
    // unread.
    CScheduleManager::Inst().AddComponent(this);
    if (Hooks().NavStackPush) Hooks().NavStackPush(this);
    if (Hooks().EnableInputDispatchers && UITop() != nullptr) Hooks().EnableInputDispatchers(UITop(), true);
    StartScreenFadeOutAni(FadeOutAniDuration());
  }
  for (NodeRef* pRoot : {&ScreenBlindUIRoot, &ScreenPopupUIRoot, &ScreenTopmostUIRoot, &ScreenAbsUIRoot}) {
    SetupCanvas(FindComponentBelow<eng::Canvas>(pRoot->Get()).Get());
  }
}

void CSceneManager::SetupSubScene() {
  // SetupDefObjs has just filled the members with the root scene's objects; this replaces them
  // with the ones of this scene before the camera and root objects are set up.
  FindSceneObjs(GetNode()->GetScene(), false);
  SetupCamera();
  SetupRootObjs();
  eng::Scene* pScene = GetNode()->GetScene();
  if (pScene == nullptr) return;
  // SetupScene takes this branch when IsRootScene is false, so input dispatchers and audio
  // listeners of an additive scene are switched off and those of the root scene stay in charge.
  bool bIsEnable = IsRootScene();
  for (eng::Node* pTop : pScene->GetRootNodes()) {
    if (Hooks().EnableInputDispatchers) Hooks().EnableInputDispatchers(pTop, bIsEnable);
    for (eng::AudioListener* pListener : pTop->GetComponentsInChildren<eng::AudioListener>(true)) {
      pListener->SetEnabled(bIsEnable);
    }
  }
}

// --- back key ------------------------------------------------------------------------
void CSceneManager::OnUpdate(float a_fDeltaTime) {
  CComponent::OnUpdate(a_fDeltaTime);
  // Only the root manager answers, so one key press is not handled once per loaded scene, and only
  // after the app is initialised.
  if (IsRootScene() && IsAppInit() && eng::Input::Instance().GetBackKeyDown()) HandleBackKey();
}

void CSceneManager::HandleBackKey() {
  if (Hooks().PlayEffectSnd) Hooks().PlayEffectSnd(KCDefine::U_SND_P_G_TOUCH_END);
  // An open dialog takes the key for itself: it is cancelled and the navigation stack hears
  // nothing, so the screen beneath stays as it was.
  if (GetTouchResponder(std::string(DIALOG_RESPONDER_KEY)) != nullptr) {
    OnDialogCancel();
    if (Hooks().HideFileBrowser) Hooks().HideFileBrowser();
    return;
  }
  if (Hooks().NavStackSendEvent) Hooks().NavStackSendEvent(ENavStackEvent::BACK_KEY_DOWN);
}

// --- touch responders ----------------------------------------------------------------
eng::Node* CSceneManager::GetTouchResponder(const std::string& a_oKey) {
  auto oIter = m_oSequenceAniInfoList.find(a_oKey);
  return oIter != m_oSequenceAniInfoList.end() ? oIter->second.m_oObj.Get() : nullptr;
}

// Puts a full-screen blocker under a_oParent and lists it by key. The creator's sequence colours
// it and a_oCallback runs at its end; without a creator, or with an empty sequence, the colour is
// set and the callback runs before this method returns.
void CSceneManager::ShowTouchResponder(eng::Node* a_oParent, const std::string& a_oKey, const glm::vec4& a_stColor,
                                       NodeCallback a_oCallback, bool a_bIsEnableNavStack, float a_fDuration,
                                       AniCreator a_oAniCreator) {
  auto oIter = m_oSequenceAniInfoList.find(a_oKey);
  if (oIter != m_oSequenceAniInfoList.end()) {
    // A live blocker wins: the new request is dropped and its callback is never called, so a
    // caller that depends on the callback must check GetTouchResponder first, as ShowDialog does.
    if (oIter->second.m_oObj.Get() != nullptr) return;
    m_oSequenceAniInfoList.erase(oIter);  // its node went without closing
  }
  eng::World* pWorld = eng::World::Current();
  if (pWorld == nullptr) return;

  const std::string& oPath = KCDefine::U_OBJ_P_G_TOUCH_RESPONDER;
  eng::Node* pObj = eng::ResolveResourcePath(oPath, {".json"}) ? eng::InstantiateTemplate(*pWorld, oPath, a_oParent)
                                                                : nullptr;
  if (pObj == nullptr) {
    // Without the template: a plain full-screen blocker.
    pObj = pWorld->CreateNode("", a_oParent);
    pObj->AddComponent<eng::RectTransform>();
    pObj->AddComponent<eng::Image>();
  }
  pObj->SetName("SceneMTouchResponder_" + a_oKey);
  if (auto* pRect = pObj->GetComponent<eng::RectTransform>()) {
    pRect->SetSizeDelta(CanvasSize);
    pRect->SetAnchoredPosition(glm::vec2(KCDefine::B_POS_TOUCH_RESPONDER));
  }
  eng::Image* pImg = pObj->GetComponentInChildren<eng::Image>(true);
  // Starts transparent because the fade tween reads its start colour from the image.
  if (pImg != nullptr) pImg->SetColor(ToColor(KCDefine::U_COLOR_TRANSPARENT));

  STSequenceAniInfo stInfo;
  stInfo.m_oObj = pObj;
  // The callback may destroy the node, so the checks after it go through a handle and not through
  // pObj.
  eng::Handle<eng::Node> oObj(pObj);
  if (a_oAniCreator) stInfo.m_oSequence = a_oAniCreator(pObj, a_oKey, a_stColor, a_fDuration);
  if (!stInfo.m_oSequence.IsEmpty()) {
    stInfo.m_oSequence.OnComplete([oObj, oCallback = std::move(a_oCallback)] {
      if (oCallback && oObj.Get() != nullptr) oCallback(oObj.Get());
    });
  } else {
    if (pImg != nullptr) pImg->SetColor(ToColor(a_stColor));
    if (a_oCallback) a_oCallback(pObj);
  }
  if (oObj.Get() == nullptr) return;  // the callback destroyed it at once

  // The plain fallback blocker gets no framework component here, so it has no destroy hook; if its
  // node vanishes, its entry stays until the key is shown or closed again.
  if (CComponent* pDispatcher = ResponderDispatcher(pObj)) {
    // With the flag set, the back key does not take the blocker off the navigation stack.
    pDispatcher->IsIgnoreNavStackEvent = true;
    pDispatcher->DestroyCallback = [a_oKey, oObj](CComponent*) {
      auto oFound = m_oSequenceAniInfoList.find(a_oKey);
      // Comparing the node as well as the key protects a newer blocker shown under the same key
      // while the old one was still going away.
      if (oFound != m_oSequenceAniInfoList.end() && oFound->second.m_oObj == oObj) m_oSequenceAniInfoList.erase(oFound);
    };
    if (a_bIsEnableNavStack && Hooks().NavStackPush) Hooks().NavStackPush(pDispatcher);
  }
  // Listed last, so a callback that ran at once above does not find this key in the list yet.
  m_oSequenceAniInfoList[a_oKey] = std::move(stInfo);
}

void CSceneManager::CloseTouchResponder(const std::string& a_oKey, const glm::vec4& a_stColor,
                                        NodeCallback a_oCallback, float a_fDuration, AniCreator a_oAniCreator) {
  auto oIter = m_oSequenceAniInfoList.find(a_oKey);
  if (oIter == m_oSequenceAniInfoList.end()) return;
  STSequenceAniInfo stInfo = std::move(oIter->second);
  // The entry goes before the closing animation starts, so the same key can be shown again while
  // the old blocker is still fading.
  m_oSequenceAniInfoList.erase(oIter);
  // Stops an unfinished opening animation, which would otherwise compete with the closing one for
  // the colour.
  stInfo.m_oSequence.Kill();
  eng::Node* pObj = stInfo.m_oObj.Get();
  if (pObj == nullptr) return;
  if (CComponent* pDispatcher = ResponderDispatcher(pObj)) {
    // The entry is already out of the list, so the hook that would remove it has no work left.
    pDispatcher->DestroyCallback = nullptr;
    if (Hooks().NavStackRemove) Hooks().NavStackRemove(pDispatcher);
  }
  eng::World* pWorld = pObj->GetWorld();
  if (!a_oAniCreator) {
    pWorld->Destroy(pObj);
    return;
  }
  eng::Sequence oSequence = a_oAniCreator(pObj, a_oKey, a_stColor, a_fDuration);
  if (oSequence.IsEmpty()) {
    if (a_oCallback) a_oCallback(pObj);
    pWorld->Destroy(pObj);
    return;
  }
  eng::Handle<eng::Node> oObj(pObj);
  oSequence.OnComplete([oObj, oCallback = std::move(a_oCallback)] {
    eng::Node* pNode = oObj.Get();
    if (pNode == nullptr) return;
    if (oCallback) oCallback(pNode);
    // Asked again through the handle, since the callback may have destroyed the node itself.
    if (oObj.Get() != nullptr) oObj->GetWorld()->Destroy(oObj.Get());
  });
}

// --- screen fades --------------------------------------------------------------------
void CSceneManager::StartScreenFadeInAni(NodeCallback a_oCallback, float a_fDuration) {
  if (IsIgnoreAni) {
    // No blocker exists in this case, so the callback receives null and must accept it.
    if (a_oCallback) a_oCallback(nullptr);
    return;
  }
  eng::Handle<CSceneManager> oSelf(this);
  ShowTouchResponder(ScreenAbsUIRoot.Get(), std::string(SCREEN_FADE_KEY), ScreenFadeInColor(), std::move(a_oCallback),
                     true, a_fDuration,
                     [oSelf](eng::Node* a_oTarget, const std::string& a_oKey, const glm::vec4& a_stColor, float a_fTime) {
                       CSceneManager* pSelf = oSelf.Get();
                       return pSelf != nullptr ? pSelf->CreateScreenFadeInAni(a_oTarget, a_oKey, a_stColor, a_fTime)
                                               : eng::Sequence();
                     });
}

// Closes the blocker that a fade-in left under the shared key, possibly started by the previous
// scene's manager. With no such blocker it does nothing.
void CSceneManager::StartScreenFadeOutAni(float a_fDuration) {
  eng::Handle<CSceneManager> oSelf(this);
  CloseTouchResponder(std::string(SCREEN_FADE_KEY), ScreenFadeOutColor(), nullptr, a_fDuration,
                      [oSelf](eng::Node* a_oTarget, const std::string& a_oKey, const glm::vec4& a_stColor, float a_fTime) {
                        CSceneManager* pSelf = oSelf.Get();
                        return pSelf != nullptr ? pSelf->CreateScreenFadeOutAni(a_oTarget, a_oKey, a_stColor, a_fTime)
                                                : eng::Sequence();
                      });
}

eng::Sequence CSceneManager::CreateScreenFadeInAni(eng::Node* a_oTarget, const std::string&,
                                                   const glm::vec4& a_stColor, float a_fDuration) {
  eng::Sequence oSequence = eng::MakeSequence();
  eng::Image* pImg = a_oTarget != nullptr ? a_oTarget->GetComponentInChildren<eng::Image>(true) : nullptr;
  // An empty sequence tells the callers that there is nothing to animate, and they finish at once.
  if (pImg == nullptr) return oSequence;
  eng::Handle<eng::Image> oImg(pImg);
  // The tween runs from the image's current colour to a_stColor, which is why one builder serves
  // both directions. Both lambdas hold a handle because the image can be destroyed before the
  // tween ends.
  eng::Tween oTween = eng::TweenColor(
      [oImg] { return oImg.Get() != nullptr ? oImg->GetColor() : eng::Color::Clear(); },
      [oImg](const eng::Color& a_stNewColor) {
        if (oImg.Get() != nullptr) oImg->SetColor(a_stNewColor);
      },
      ToColor(a_stColor), a_fDuration);
  // Fast at first, then slowing: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the colour
  // change is done.
  oTween.SetEase(eng::Ease::OutQuad);
  oTween.SetTarget(eng::Handle<eng::Object>(a_oTarget));
  oSequence.Append(oTween);
  return oSequence;
}

eng::Sequence CSceneManager::CreateScreenFadeOutAni(eng::Node* a_oTarget, const std::string& a_oKey,
                                                    const glm::vec4& a_stColor, float a_fDuration) {
  return CreateScreenFadeInAni(a_oTarget, a_oKey, a_stColor, a_fDuration);
}

// --- file dialogs --------------------------------------------------------------------
namespace {
// Shared by the save and load dialogs. The two slots are the class's callback statics, handed in
// by reference so that OnDialogOK and OnDialogCancel can find them later.
void ShowDialog(bool a_bIsSave, CSceneManager::DialogOKCallback a_oOKCallback, std::function<void()> a_oCancelCallback,
                const std::string& a_oInitPath, CSceneManager::DialogOKCallback& a_oOKSlot,
                std::function<void()>& a_oCancelSlot) {
  const std::string oKey(CSceneManager::DIALOG_RESPONDER_KEY);
  // One dialog at a time: a second request is answered as cancelled, and the callbacks of the open
  // one stay untouched.
  if (CSceneManager::GetTouchResponder(oKey) != nullptr) {
    if (a_oCancelCallback) a_oCancelCallback();
    return;
  }
  // The slots are filled before the browser is looked for, because the branch without one calls
  // OnDialogCancel, which must find the caller's cancel callback.
  a_oOKSlot = std::move(a_oOKCallback);
  a_oCancelSlot = std::move(a_oCancelCallback);
  CSceneManager::ShowTouchResponder(CSceneManager::ScreenTopmostUIRoot.Get(), oKey, KCDefine::U_DEF_COLOR_POPUP_BG,
                                    nullptr, false, 0.0f, nullptr);
  auto& oHooks = CSceneManager::Hooks();
  if (!oHooks.ShowFileBrowser) {
    eng::LogError("CSceneManager: no file browser is installed; the dialog is cancelled");
    CSceneManager::OnDialogCancel();
    return;
  }
  STSceneManagerHooks::STFileBrowserArgs stArgs;
  stArgs.m_bIsSave = a_bIsSave;
  stArgs.m_oTitle = a_bIsSave ? "Save" : "Load";
  stArgs.m_oBtnText = a_bIsSave ? "Save" : "Select";
  stArgs.m_oInitPath = a_oInitPath;
  stArgs.m_oOKCallback = [](const std::vector<std::string>& a_oPaths) { CSceneManager::OnDialogOK(a_oPaths); };
  stArgs.m_oCancelCallback = [] { CSceneManager::OnDialogCancel(); };
  oHooks.ShowFileBrowser(std::move(stArgs));
}
}  // namespace

void CSceneManager::ShowSaveDialog(DialogOKCallback a_oOKCallback, std::function<void()> a_oCancelCallback,
                                   const std::string& a_oInitPath) {
  ShowDialog(true, std::move(a_oOKCallback), std::move(a_oCancelCallback), a_oInitPath, m_oDialogOKCallback,
             m_oDialogCancelCallback);
}

void CSceneManager::ShowLoadDialog(DialogOKCallback a_oOKCallback, std::function<void()> a_oCancelCallback,
                                   const std::string& a_oInitPath) {
  ShowDialog(false, std::move(a_oOKCallback), std::move(a_oCancelCallback), a_oInitPath, m_oDialogOKCallback,
             m_oDialogCancelCallback);
}

void CSceneManager::OnDialogOK(const std::vector<std::string>& a_oPaths) {
  // The slot is emptied and the blocker closed before the callback runs, so the callback can open
  // another dialog without being refused or having its new callbacks wiped.
  DialogOKCallback oCallback = std::exchange(m_oDialogOKCallback, nullptr);
  m_oDialogCancelCallback = nullptr;
  CloseTouchResponder(std::string(DIALOG_RESPONDER_KEY), KCDefine::U_COLOR_TRANSPARENT);
  if (oCallback) oCallback(a_oPaths);
}

void CSceneManager::OnDialogCancel() {
  // Same order as in OnDialogOK. A second cancel for the same dialog finds empty slots and no
  // blocker and does nothing, so the back key and the browser may both report it.
  std::function<void()> oCallback = std::exchange(m_oDialogCancelCallback, nullptr);
  m_oDialogOKCallback = nullptr;
  CloseTouchResponder(std::string(DIALOG_RESPONDER_KEY), KCDefine::U_COLOR_TRANSPARENT);
  if (oCallback) oCallback();
}

// --- object pools --------------------------------------------------------------------
CBaseObjPool* CSceneManager::GetObjPool(const std::string& a_oKey) const {
  auto oIter = m_oObjPoolList.find(a_oKey);
  return oIter != m_oObjPoolList.end() ? oIter->second.get() : nullptr;
}

void CSceneManager::AddObjPool(const std::string& a_oKey, std::unique_ptr<CBaseObjPool> a_oObjPool) {
  // The first pool under a key stays; a later one is owned by the parameter and is destroyed on
  // return.
  if (a_oObjPool == nullptr || m_oObjPoolList.count(a_oKey) != 0) return;
  m_oObjPoolList.emplace(a_oKey, std::move(a_oObjPool));
}

void CSceneManager::AddObjPool(const std::string& a_oKey, const std::string& a_oObjPath, eng::Node* a_oParent) {
  // Tested before loading, so a key already in use does not leave an extra model node under the
  // parent.
  if (m_oObjPoolList.count(a_oKey) != 0) return;
  auto oTemplate = eng::LoadTemplate(a_oObjPath);
  if (oTemplate == nullptr) return;  // logged by the loader
  // The pool copies a live node: one inactive copy of the template serves as its model.
  eng::World* pWorld = GetNode()->GetWorld();
  eng::Node* pModel = eng::InstantiateTemplate(*pWorld, a_oObjPath, a_oParent);
  if (pModel == nullptr) return;
  pModel->SetActive(false);
  AddObjPool(a_oKey, pModel, a_oParent);
}

void CSceneManager::AddObjPool(const std::string& a_oKey, eng::Node* a_oTemplate, eng::Node* a_oParent) {
  if (a_oTemplate == nullptr || m_oObjPoolList.count(a_oKey) != 0) return;
  if (!Hooks().CreateObjPool) {
    eng::LogError("CSceneManager::AddObjPool: no object pool class is installed; no pool '" + a_oKey + "'");
    return;
  }
  AddObjPool(a_oKey, Hooks().CreateObjPool(a_oTemplate, a_oParent, DEF_NUM_POOL_OBJS));
}

void CSceneManager::RemoveObjPool(const std::string& a_oKey, bool a_bIsDestroy) {
  auto oIter = m_oObjPoolList.find(a_oKey);
  if (oIter == m_oObjPoolList.end()) return;
  // Clear comes before the erase because erasing destroys the pool, and the copies in use have to
  // be taken back while it still exists.
  if (oIter->second) oIter->second->Clear(a_bIsDestroy);
  m_oObjPoolList.erase(oIter);
}

eng::Node* CSceneManager::SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stPos) {
  return SpawnObj(a_oKey, a_oName, glm::vec3(1.0f), glm::vec3(0.0f), a_stPos);
}

eng::Node* CSceneManager::SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stScale,
                                   const glm::vec3& a_stAngle, const glm::vec3& a_stPos) {
  CBaseObjPool* pPool = GetObjPool(a_oKey);
  // In a build with asserts a missing pool stops here; with NDEBUG it is logged and the caller
  // gets null.
  assert(pPool != nullptr && "SpawnObj needs its pool added first");
  if (pPool == nullptr) {
    eng::LogError("CSceneManager::SpawnObj: no pool '" + a_oKey + "'");
    return nullptr;
  }
  eng::Node* pObj = pPool->Spawn();
  // A reused copy can still carry the name and transform of its last use, so all of them are set
  // on each spawn. Position, angle and scale are local to the parent.
  pObj->SetName(a_oName);
  pObj->SetLocalScale(a_stScale);
  pObj->SetLocalEulerAngles(a_stAngle);
  pObj->SetLocalPosition(a_stPos);
  return pObj;
}

void CSceneManager::DespawnObj(const std::string& a_oKey, eng::Node* a_oObj, bool a_bIsDestroy) {
  // An unknown key or a null object is ignored, unlike in SpawnObj, so despawning after
  // RemoveObjPool does nothing.
  if (CBaseObjPool* pPool = GetObjPool(a_oKey); pPool != nullptr && a_oObj != nullptr) {
    pPool->Despawn(a_oObj, a_bIsDestroy);
  }
}
