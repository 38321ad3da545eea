#pragma once
// A title and message dialog with an OK button and an optional cancel button;
// SetupContents lays the background out around the texts (value-table offsets,
// each 0 when absent, and MinBGSize).
//
// Init data keys: "Title", "Msg", "OKBtnText" (required), "CancelBtnText"
// (optional; absent or empty means a single centred OK button).
// The callback gets (popup, true) for OK and (popup, false) for cancel, once,
// then the popup closes. The back key answers as the cancel button does (OK for
// a one-button alert), so a caller waiting for the answer always gets one.
//
// Template: "Contents" holds "BGImg", "TitleText", "MsgText", "OKBtn" and
// "CancelBtn" (each button with a "Text" child for its label). Main thread only.
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "framework/shell/popup/CPopup.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class CAlertPopup : public CPopup {
 public:
  using DataMap = std::map<std::string, std::string>;
  using AlertCallback = std::function<void(CAlertPopup* a_oSender, bool a_bIsOK)>;

  static inline const std::string KEY_TITLE = "Title";
  static inline const std::string KEY_MSG = "Msg";
  static inline const std::string KEY_OK_BTN_TEXT = "OKBtnText";
  static inline const std::string KEY_CANCEL_BTN_TEXT = "CancelBtnText";

  // CPopup::Create followed by Init with the data map and callback. Null (logged)
  // when the template is missing.
  template <typename T = CAlertPopup>
  static T* Create(const std::string& a_oName, const std::string& a_oObjPath, eng::Node* a_oParent,
                   const DataMap& a_oDataList, AlertCallback a_oCallback,
                   const glm::vec3& a_stPos = KCDefine::B_POS_POPUP) {
    T* pPopup = CPopup::Create<T>(a_oName, a_oObjPath, a_oParent, a_stPos);
    if (pPopup != nullptr) pPopup->Init(a_oDataList, std::move(a_oCallback));
    return pPopup;
  }
  template <typename T = CAlertPopup>
  static T* Create(const std::string& a_oName, const eng::Node* a_oOrigin, eng::Node* a_oParent,
                   const DataMap& a_oDataList, AlertCallback a_oCallback,
                   const glm::vec3& a_stPos = KCDefine::B_POS_POPUP) {
    T* pPopup = CPopup::Create<T>(a_oName, a_oOrigin, a_oParent, a_stPos);
    if (pPopup != nullptr) pPopup->Init(a_oDataList, std::move(a_oCallback));
    return pPopup;
  }

  glm::vec2 MinBGSize{0.0f, 0.0f};

  virtual void Init(const DataMap& a_oDataList, AlertCallback a_oCallback);
  virtual void OnTouchOKBtn();
  virtual void OnTouchCancelBtn();

  bool IsTwoButtons() const { return !m_oCancelBtnTextValue.empty(); }
  eng::Image* BGImg() const { return m_oBGImg.Get(); }

  // A close before an answer (the back key, a popup below closing, a close from
  // code) answers as the cancel button does, false (true for a one-button alert).
  void Close() override;
  void SetupContents() override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;

  eng::Handle<eng::Text> m_oTitleText;
  eng::Handle<eng::Text> m_oMsgText;
  eng::Handle<eng::Text> m_oOKBtnText;
  eng::Handle<eng::Text> m_oCancelBtnText;
  eng::Handle<eng::Button> m_oOKBtn;
  eng::Handle<eng::Button> m_oCancelBtn;
  eng::Handle<eng::Image> m_oBGImg;
  AlertCallback m_oCallback;

 private:
  void Answer(bool a_bIsOK);

  std::string m_oCancelBtnTextValue;
  // The template widths of the title and message: the widest they may grow
  // before their text wraps.
  float m_fMaxTitleWidth = 0.0f;
  float m_fMaxMsgWidth = 0.0f;
};
