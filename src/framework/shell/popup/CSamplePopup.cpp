/*
 * Opens a further copy of itself from its "btn_more" button and shows its place in the chain as
 * its title. The depth travels from popup to popup through m_nDepth.
 */
#include "framework/shell/popup/CSamplePopup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void CSamplePopup::Awake() {
  CPopup::Awake();
  eng::Node* pContents = ContentsRoot();
  eng::Node* pMoreBtn = pContents != nullptr ? pContents->FindInSubtree("btn_more") : nullptr;
  if (auto* pButton = pMoreBtn != nullptr ? pMoreBtn->GetComponent<eng::Button>() : nullptr) {
    eng::Handle<CSamplePopup> oSelf(this);
    pButton->onClick.AddListener([oSelf] {
      CSamplePopup* pSelf = oSelf.Get();
      // During its close animation the popup's node still exists, so a live handle is not enough.
      if (pSelf == nullptr || pSelf->IsClose()) return;
      const int nDepth = pSelf->m_nDepth + 1;
      auto* pPopup = CPopup::Create<CSamplePopup>("SamplePopup" + std::to_string(nDepth), OBJ_PATH,
                                                  pSelf->GetNode()->GetParent());
      if (pPopup == nullptr) return;
      // Set between Create and Show, because SetupContents reads it for the title: from depth 1
      // comes "SamplePopup2", titled "Popup 2".
      pPopup->m_nDepth = nDepth;
      pPopup->Show(nullptr, nullptr);
    });
  }
}

void CSamplePopup::SetupContents() {
  CPopup::SetupContents();
  eng::Node* pContents = ContentsRoot();
  eng::Node* pTitle = pContents != nullptr ? pContents->FindInSubtree("txt_title") : nullptr;
  if (auto* pText = pTitle != nullptr ? pTitle->GetComponent<eng::Text>() : nullptr) {
    pText->SetText(m_nDepth == 1 ? "Sample popup" : "Popup " + std::to_string(m_nDepth));
  }
}

void CSamplePopup::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CPopup::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_nDepth", m_nDepth);
}
