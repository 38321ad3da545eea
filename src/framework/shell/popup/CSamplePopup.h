#pragma once
// The popup of the framework sample: a title, a message, a close button and a
// button that opens one more of itself on top (a stack to try the back key on).
// Its template is Prefabs/Sample/SamplePopup. Main thread only.
#include <string>

#include "framework/shell/popup/CPopup.h"

class CSamplePopup : public CPopup {
 public:
  static inline const std::string OBJ_PATH = "Prefabs/Sample/SamplePopup";

  // The popup's depth in the stack it was opened from (1 for the first).
  int m_nDepth = 1;

  void SetupContents() override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
};
