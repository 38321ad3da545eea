#pragma once
// Base of the one manager of every scene (the component on the node
// "SceneManager").
//
// App-wide state: the start-up flags (IsAwake, IsInit, IsSetup, IsLateSetup,
// IsAppQuit; IsAppInit = init, set-up and late set-up done, which gates the back
// key; IsAppRunning = IsInit and not quitting), the root scene's named nodes,
// cameras and canvases, the safe-area offsets, the open touch responders and the
// registry of live scene managers by scene name. ResetStatics() puts all of it
// back to the state of a fresh process (tests).
//
// The first scene manager of a process marks it awake, turns screen sleep off,
// sets 30 frames per second and, unless its scene is "00.InitScene", loads that
// scene instead (single mode, at the end of the frame). A missing init scene is
// logged and the app stays where it is.
//
// The root scene is the one loaded in single mode (the oldest loaded scene);
// scenes loaded additively on top of it are sub-scenes whose managers fill only
// their own (Sub) references.
//
// Each manager finds its scene's nodes by exact name (NodeNames()), keeps them as
// handles (null when absent or gone), and offers touch responders, screen fades,
// file dialogs, per-scene object pools and the back key. Services of other shell
// modules are reached through Hooks(). Main thread only.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "framework/shell/STSortingOrderInfo.h"
#include "framework/shell/base/CBaseObjPool.h"
#include "framework/shell/base/CComponent.h"
#include "framework/shell/base/STSceneManagerHooks.h"
#include "platform/core/Object.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"

namespace eng {
class Camera;
class Canvas;
class Node;
class Scene;
}  // namespace eng

// An open touch responder: its animation (may be empty) and its node.
struct STSequenceAniInfo {
  eng::Sequence m_oSequence;
  eng::Handle<eng::Node> m_oObj;
};

class CSceneManager : public CComponent {
 public:
  // Builds the animation of a touch responder or a fade: (node, key, colour, duration).
  using AniCreator = std::function<eng::Sequence(eng::Node* a_oTarget, const std::string& a_oKey,
                                                 const glm::vec4& a_stColor, float a_fDuration)>;
  using NodeCallback = std::function<void(eng::Node* a_oObj)>;
  using NodeRef = eng::Handle<eng::Node>;

  // The named nodes of a scene, in the order of NodeNames().
  enum class ENodeRef {
    UI_TOP, UI_BASE, UI_ROOT, ANCHOR_UI_ROOT, LEFT_UI_ROOT, RIGHT_UI_ROOT, TOP_UI_ROOT, BOTTOM_UI_ROOT,
    POPUP_UI_ROOT, TOPMOST_UI_ROOT, BASE, OBJ_BASE, OBJ_ROOT, ANCHOR_OBJ_ROOT, LEFT_OBJ_ROOT, RIGHT_OBJ_ROOT,
    TOP_OBJ_ROOT, BOTTOM_OBJ_ROOT, OBJ_CANVAS_TOP, OBJ_CANVAS_BASE, CANVAS_OBJ_ROOT, MAX_VALUE
  };
  static constexpr std::size_t NUM_NODE_REFS = static_cast<std::size_t>(ENodeRef::MAX_VALUE);
  // Node names in the order of ENodeRef ("UIRoot", "Canvas", "UIs", ...).
  static const std::array<std::string_view, NUM_NODE_REFS>& NodeNames();
  static constexpr std::string_view UI_CAMERA_NAME = "UI Camera";
  static constexpr std::string_view MAIN_CAMERA_NAME = "Main Camera";
  static constexpr std::string_view SCENE_MANAGER_NAME = "SceneManager";
  static constexpr std::string_view SCREEN_FADE_KEY = "ScreenFTouchResponder";
  static constexpr std::string_view DIALOG_RESPONDER_KEY = "SceneMDialogTouchResponder";
  static constexpr std::string_view PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";
  static constexpr int DEF_FRAME_RATE = 30;
  static constexpr int DEF_NUM_POOL_OBJS = 10;

  // --- app-wide flags ---
  static inline bool IsAwake = false;
  static inline bool IsInit = false;
  static inline bool IsSetup = false;
  static inline bool IsLateSetup = false;
  static inline bool IsAppQuit = false;
  static bool IsAppInit() { return IsInit && IsSetup && IsLateSetup; }
  static bool IsAppRunning() { return IsInit && !IsAppQuit; }
  static inline std::string AwakeSceneName;

  // --- the root scene's state ---
  static inline float LeftUIOffset = 0, RightUIOffset = 0, TopUIOffset = 0, BottomUIOffset = 0;
  static inline float LeftObjOffset = 0, RightObjOffset = 0, TopObjOffset = 0, BottomObjOffset = 0;
  static inline glm::vec2 CanvasSize{0.0f};
  static inline glm::vec3 CanvasScale{0.0f};
  static inline eng::Handle<eng::Camera> UICamera, MainCamera;
  static inline eng::Handle<eng::Canvas> UICanvas, PopupUICanvas, TopmostUICanvas, ObjCanvas;
  static inline eng::Handle<CSceneManager> RootSceneManager;
  // The persistent screen UI roots made by the start-up scenes.
  static inline NodeRef ScreenBlindUIRoot, ScreenPopupUIRoot, ScreenTopmostUIRoot, ScreenAbsUIRoot;
  // The root scene's named node (null when absent).
  static eng::Node* RootNode(ENodeRef a_eRef);
  static eng::Node* UITop() { return RootNode(ENodeRef::UI_TOP); }
  static eng::Node* UIBase() { return RootNode(ENodeRef::UI_BASE); }
  static eng::Node* UIRoot() { return RootNode(ENodeRef::UI_ROOT); }
  static eng::Node* PopupUIRoot() { return RootNode(ENodeRef::POPUP_UI_ROOT); }
  static eng::Node* TopmostUIRoot() { return RootNode(ENodeRef::TOPMOST_UI_ROOT); }
  static eng::Node* Base() { return RootNode(ENodeRef::BASE); }
  static eng::Node* ObjRoot() { return RootNode(ENodeRef::OBJ_ROOT); }

  static eng::Scene* RootScene();  // null when no world is current
  static std::string RootSceneName();
  static bool IsExistsMainCamera();

  // Services of other shell modules (see STSceneManagerHooks.h).
  static STSceneManagerHooks& Hooks();
  // Fresh-process state: flags false, references and offsets cleared, no open
  // responders, no registered managers, no pending dialog callbacks.
  static void ResetStatics();

  // --- registry of live scene managers ---
  template <typename T>
  static T* GetSubSceneManager(const std::string& a_oSceneName) {
    return dynamic_cast<T*>(FindSubSceneManager(a_oSceneName));
  }
  static CSceneManager* FindSubSceneManager(const std::string& a_oSceneName);

  // --- touch responders ---
  static eng::Node* GetTouchResponder(const std::string& a_oKey);
  static void ShowTouchResponder(eng::Node* a_oParent, const std::string& a_oKey, const glm::vec4& a_stColor,
                                 NodeCallback a_oCallback, bool a_bIsEnableNavStack = false,
                                 float a_fDuration = 0.15f, AniCreator a_oAniCreator = nullptr);
  static void CloseTouchResponder(const std::string& a_oKey, const glm::vec4& a_stColor,
                                  NodeCallback a_oCallback = nullptr, float a_fDuration = 0.15f,
                                  AniCreator a_oAniCreator = nullptr);

  // --- file dialogs ---
  using DialogOKCallback = std::function<void(const std::vector<std::string>& a_oPaths)>;
  static void ShowSaveDialog(DialogOKCallback a_oOKCallback, std::function<void()> a_oCancelCallback,
                             const std::string& a_oInitPath = "");
  static void ShowLoadDialog(DialogOKCallback a_oOKCallback, std::function<void()> a_oCancelCallback,
                             const std::string& a_oInitPath = "");
  // The browser's answers (called by the file-browser module). Each runs the
  // stored callback once, clears both and closes the dialog responder.
  static void OnDialogOK(const std::vector<std::string>& a_oPaths);
  static void OnDialogCancel();

  // --- this scene ---
  bool IsRootScene() const;
  // This manager's own named node (null when absent).
  eng::Node* SubNode(ENodeRef a_eRef) const { return m_oSubNodes[static_cast<std::size_t>(a_eRef)].Get(); }
  eng::Camera* SubUICamera() const { return m_oSubUICamera.Get(); }
  eng::Camera* SubMainCamera() const { return m_oSubMainCamera.Get(); }
  eng::Canvas* SubUICanvas() const { return m_oSubUICanvas.Get(); }
  eng::Canvas* SubPopupUICanvas() const { return m_oSubPopupUICanvas.Get(); }
  eng::Canvas* SubTopmostUICanvas() const { return m_oSubTopmostUICanvas.Get(); }
  eng::Canvas* SubObjCanvas() const { return m_oSubObjCanvas.Get(); }

  // --- object pools of this scene ---
  CBaseObjPool* GetObjPool(const std::string& a_oKey) const;
  void AddObjPool(const std::string& a_oKey, std::unique_ptr<CBaseObjPool> a_oObjPool);
  void AddObjPool(const std::string& a_oKey, const std::string& a_oObjPath, eng::Node* a_oParent);
  void AddObjPool(const std::string& a_oKey, eng::Node* a_oTemplate, eng::Node* a_oParent);
  void RemoveObjPool(const std::string& a_oKey, bool a_bIsDestroy = false);
  eng::Node* SpawnObj(const std::string& a_oKey, const std::string& a_oName,
                      const glm::vec3& a_stPos = glm::vec3(0.0f));
  eng::Node* SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stScale,
                      const glm::vec3& a_stAngle, const glm::vec3& a_stPos);
  template <typename T>
  T* SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stPos = glm::vec3(0.0f));
  void DespawnObj(const std::string& a_oKey, eng::Node* a_oObj, bool a_bIsDestroy = false);

  // --- overridable settings ---
  virtual std::string SceneName() const = 0;
  virtual float PlaneDistance() const { return 5.0f; }
  virtual float FadeOutAniDuration() const { return 0.15f; }
  virtual float UICameraDepth() const { return 50.0f; }
  virtual float MainCameraDepth() const { return -50.0f; }
  virtual glm::vec4 ClearColor() const;
  virtual glm::vec4 ScreenFadeInColor() const;
  virtual glm::vec4 ScreenFadeOutColor() const;
  virtual STSortingOrderInfo UICanvasSortingOrderInfo() const;
  virtual STSortingOrderInfo ObjCanvasSortingOrderInfo() const;
  virtual bool IsIgnoreVBlind() const { return true; }
  virtual bool IsIgnoreHBlind() const { return false; }

  // The app is quitting (also the broadcast message QUIT_MESSAGE): completes every
  // running tween and sets IsAppQuit.
  static constexpr std::string_view QUIT_MESSAGE = "OnApplicationQuit";
  virtual void OnApplicationQuit();
  bool OnMessage(std::string_view a_oMessage) override;

  virtual void StartScreenFadeInAni(NodeCallback a_oCallback, float a_fDuration = 0.15f);
  virtual void StartScreenFadeOutAni(float a_fDuration = 0.15f);
  virtual eng::Sequence CreateScreenFadeInAni(eng::Node* a_oTarget, const std::string& a_oKey,
                                              const glm::vec4& a_stColor, float a_fDuration);
  virtual eng::Sequence CreateScreenFadeOutAni(eng::Node* a_oTarget, const std::string& a_oKey,
                                               const glm::vec4& a_stColor, float a_fDuration);

  // Per frame (called by the schedule manager for the registered root manager):
  // the back key.
  void OnUpdate(float a_fDeltaTime) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual void SetupScene();
  virtual void SetupRootScene();
  virtual void SetupSubScene();
  virtual void SetupLights() {}
  virtual void SetupDefObjs();
  // Layout of offsets, root nodes, canvases and cameras (the layout module).
  virtual void SetupOffsets();
  virtual void SetupRootObjs();
  virtual void SetupCanvas(eng::Canvas* a_oCanvas);
  virtual void SetupCamera();
  virtual void SetupUICamera(eng::Camera* a_oCamera, bool a_bIsResetPos);
  virtual void SetupMainCamera(eng::Camera* a_oCamera, bool a_bIsResetPos);

  // Loads the init scene in place of the first scene (until the scene loader
  // takes this over): the engine's single load.
  virtual void LoadInitScene();

  std::map<std::string, std::unique_ptr<CBaseObjPool>> m_oObjPoolList;
  std::array<NodeRef, NUM_NODE_REFS> m_oSubNodes;
  eng::Handle<eng::Camera> m_oSubUICamera, m_oSubMainCamera;
  eng::Handle<eng::Canvas> m_oSubUICanvas, m_oSubPopupUICanvas, m_oSubTopmostUICanvas, m_oSubObjCanvas;

 private:
  void FindSceneObjs(eng::Scene* a_oScene, bool a_bIsStatic);
  void HandleBackKey();

  static inline std::array<NodeRef, NUM_NODE_REFS> m_oRootNodes;
  static inline std::map<std::string, STSequenceAniInfo> m_oSequenceAniInfoList;
  static inline std::map<std::string, eng::Handle<CSceneManager>> m_oSubSceneManagerList;
  static inline DialogOKCallback m_oDialogOKCallback;
  static inline std::function<void()> m_oDialogCancelCallback;
  std::string m_oRegisteredName;
};

template <typename T>
T* CSceneManager::SpawnObj(const std::string& a_oKey, const std::string& a_oName, const glm::vec3& a_stPos) {
  eng::Node* pObj = SpawnObj(a_oKey, a_oName, a_stPos);
  return pObj != nullptr ? pObj->template GetComponent<T>() : nullptr;
}
