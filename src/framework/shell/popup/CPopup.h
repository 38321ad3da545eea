#pragma once
// Base of every dialog. A popup is made from a template under a popup root
// (Create), which pushes it on the navigation stack; Show then (after
// ShowAniDelay seconds of real time, or at the end of the frame) sets up its
// content, animates its "Contents" node in and fades its dim background in;
// Close animates it out and destroys its node. Show and close animations and the
// background fade run in real time, so a popup that stops the game
// (ShowTimeScale 0) still moves.
//
// Life: created (on the stack, hidden, "Contents" in its start pose) -> Show ->
// shown (IsShow; SetupContents; show animation) -> OnShow and the show callback
// -> Close -> closing (IsClose; off the stack with everything above it; close
// animation) -> OnClose and the close callback -> node destroyed. A popup is
// shown at most once and closed at most once; a close wins over a show that is
// still waiting, which then never happens (the close still completes and calls
// back). Each callback runs at most once.
//
// The game's time scale is one app-wide value: the last popup to show, to become
// the top of the stack again (ShowTimeScale) or to start closing
// (CloseTimeScale) sets it.
//
// Callbacks and animations keep handles to the popup, never raw pointers.
// Main thread only.
#include <functional>
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CUIComponent.h"
#include "platform/core/Node.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"

namespace eng {
class Image;
}

enum class EAniType { NONE = -1, SCALE, DROPDOWN, SLIDE_LEFT, SLIDE_RIGHT, MAX_VALUE };

// Where "Contents" rests (the template's placement of it).
struct STContentsTrans {
  glm::vec3 m_stPos{0.0f};
  glm::quat m_stRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_stScale{1.0f};
};

class CPopup : public CUIComponent {
 public:
  using Callback = std::function<void(CPopup* a_oSender)>;

  static constexpr float DEF_SHOW_ANI_DELAY = std::numeric_limits<float>::denorm_min();
  static constexpr float BG_ANI_DURATION = 0.25f;
  static constexpr float MIN_SCALE = 0.001f;

  // A copy of a template (by resource path, parsed once and cached, or a live
  // node) named `a_oName` under `a_oParent` at the 2D local position (z = 0), and
  // its T component (added when the template has none). Null (logged) when the
  // template is missing.
  template <typename T>
  static T* Create(const std::string& a_oName, const std::string& a_oObjPath, eng::Node* a_oParent,
                   const glm::vec3& a_stPos = KCDefine::B_POS_POPUP);
  template <typename T>
  static T* Create(const std::string& a_oName, const eng::Node* a_oOrigin, eng::Node* a_oParent,
                   const glm::vec3& a_stPos = KCDefine::B_POS_POPUP);

  bool IsShow() const { return m_bIsShow; }
  bool IsClose() const { return m_bIsClose; }
  eng::Node* ContentsRoot() const { return m_oContentsRoot.Get(); }
  eng::Node* TouchResponder() const { return m_oTouchResponder.Get(); }
  eng::Image* PopupBGImg() const { return m_oPopupBGImg.Get(); }

  float ShowTimeScale = 1.0f;
  float CloseTimeScale = 1.0f;
  float ShowAniDelay = DEF_SHOW_ANI_DELAY;

  virtual bool IsEnableBGAni() const { return true; }
  virtual glm::vec4 BGColor() const { return KCDefine::U_DEF_COLOR_POPUP_BG; }
  // The template's choice (m_eAniType), SCALE unless it says otherwise.
  virtual EAniType AniType() const { return m_eAniType; }
  virtual void ResetAni();
  virtual void Show(Callback a_oShowCallback, Callback a_oCloseCallback);
  virtual void Close();
  virtual void OnShow() {}
  virtual void OnClose() {}
  virtual void OnCompleteShowAni();
  virtual void OnCompleteCloseAni();
  virtual void OnTouchCloseBtn() { Close(); }
  virtual void SetupContents() {}
  virtual eng::Node* CreateTouchResponder();
  virtual eng::Sequence CreateShowAni();
  virtual eng::Sequence CreateCloseAni();

  void SetBGColor(const glm::vec4& a_stColor, bool a_bIsAni);
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // The canvas size the popup covers: the scene manager's, else its own canvas's.
  glm::vec2 PopupCanvasSize() const;

  eng::Sequence m_oShowAni;
  eng::Sequence m_oCloseAni;
  eng::Tween m_oBGAni;
  eng::Handle<eng::Image> m_oPopupBGImg;
  STContentsTrans m_oContentsRootTrans;
  eng::Handle<eng::Node> m_oContentsRoot;
  Callback m_oShowCallback;
  Callback m_oCloseCallback;
  eng::Handle<eng::Node> m_oTouchResponder;
  EAniType m_eAniType = EAniType::SCALE;

 private:
  template <typename T>
  static T* Adopt(eng::Node* a_oObj, const std::string& a_oName, const glm::vec3& a_stPos);
  // Names the popup and its responder and puts the responder over the canvas again.
  void OnCreate(const std::string& a_oName);
  void PlaceTouchResponder();
  void DoShow();
  void StartShowAni();
  void StartCloseAni();
  // Runs a member at the end of this frame if the popup still exists then.
  void AtEndOfFrame(void (CPopup::*a_pFunc)());

  bool m_bIsShow = false;
  bool m_bIsClose = false;
  eng::Tween m_oShowDelay;
};

template <typename T>
T* CPopup::Adopt(eng::Node* a_oObj, const std::string& a_oName, const glm::vec3& a_stPos) {
  if (a_oObj == nullptr) return nullptr;
  T* pPopup = a_oObj->GetComponent<T>();
  if (pPopup == nullptr) pPopup = a_oObj->AddComponent<T>();
  a_oObj->SetLocalPosition(glm::vec3(a_stPos.x, a_stPos.y, 0.0f));
  static_cast<CPopup*>(pPopup)->OnCreate(a_oName);
  return pPopup;
}

template <typename T>
T* CPopup::Create(const std::string& a_oName, const std::string& a_oObjPath, eng::Node* a_oParent,
                  const glm::vec3& a_stPos) {
  eng::World* pWorld = eng::World::Current();
  return pWorld != nullptr ? Adopt<T>(eng::InstantiateTemplate(*pWorld, a_oObjPath, a_oParent), a_oName, a_stPos)
                           : nullptr;
}

template <typename T>
T* CPopup::Create(const std::string& a_oName, const eng::Node* a_oOrigin, eng::Node* a_oParent,
                  const glm::vec3& a_stPos) {
  eng::World* pWorld = eng::World::Current();
  if (pWorld == nullptr || a_oOrigin == nullptr) return nullptr;
  return Adopt<T>(pWorld->Instantiate(*a_oOrigin, a_oParent), a_oName, a_stPos);
}
