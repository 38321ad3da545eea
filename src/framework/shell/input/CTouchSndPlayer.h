#pragma once
// Press and release sounds of a button: pointer down plays m_oBeginSndPath, and
// pointer up plays m_oEndSndPath only while the pointer is still over the node
// (IsTouch: set by down and enter, cleared by exit and up), so dragging off a
// button before letting go is silent. Empty paths play nothing. Sounds go to the
// sound manager as effects at its effect volume. Main thread only.
#include <string>

#include "framework/shell/base/CUIComponent.h"
#include "platform/ui/PointerEvents.h"

class CTouchSndPlayer : public CUIComponent,
                        public eng::PointerEnterHandler,
                        public eng::PointerExitHandler,
                        public eng::PointerDownHandler,
                        public eng::PointerUpHandler {
 public:
  bool IsTouch() const { return m_bIsTouch; }
  const std::string& BeginSndPath() const { return m_oBeginSndPath; }
  const std::string& EndSndPath() const { return m_oEndSndPath; }
  void SetBeginSndPath(const std::string& a_oPath) { m_oBeginSndPath = a_oPath; }
  void SetEndSndPath(const std::string& a_oPath) { m_oEndSndPath = a_oPath; }

  void OnPointerEnter(eng::PointerEventData& a_oEventData) override;
  void OnPointerExit(eng::PointerEventData& a_oEventData) override;
  void OnPointerDown(eng::PointerEventData& a_oEventData) override;
  void OnPointerUp(eng::PointerEventData& a_oEventData) override;

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  std::string m_oBeginSndPath = "Sounds/Global/G_TouchBegin";
  std::string m_oEndSndPath = "Sounds/Global/G_TouchEnd";

 private:
  bool m_bIsTouch = false;
};
