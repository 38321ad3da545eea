/*
 * Start fills the list that the enable and disable hooks walk, so a control added below the node
 * later is not collected here.
 */
#include "framework/shell/base/CUIComponent.h"

#include "platform/core/Node.h"
#include "platform/ui/Selectable.h"

void CUIComponent::Start() {
  CComponent::Start();
  std::vector<eng::Selectable*> oSelectables;
  GetNode()->GetComponentsInChildren(oSelectables, true);
  m_oSelectables.assign(oSelectables.begin(), oSelectables.end());
  // An enable that ran before Start met an empty list, so the current state is applied here.
  SetInteractable(IsActiveAndEnabled());
}

void CUIComponent::OnEnable() {
  CComponent::OnEnable();
  SetInteractable(true);
}

void CUIComponent::OnDisable() {
  CComponent::OnDisable();
  SetInteractable(false);
}

void CUIComponent::SetInteractable(bool a_bIsInteractable) {
  for (auto& oSelectable : m_oSelectables) {
    if (eng::Selectable* pSelectable = oSelectable.Get()) pSelectable->SetInteractable(a_bIsInteractable);
  }
}
