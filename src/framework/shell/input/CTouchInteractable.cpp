#include "framework/shell/input/CTouchInteractable.h"

#include "framework/shell/input/CTouchScaler.h"
#include "framework/shell/input/CTouchSndPlayer.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

void CTouchInteractable::SetInteractable(bool a_bIsEnable) {
  // The controls below it, as enabling or disabling the component would set them
  // (collected here too, so a call before the first frame works).
  std::vector<eng::Selectable*> oSelectables;
  GetNode()->GetComponentsInChildren(oSelectables, true);
  for (eng::Selectable* pSelectable : oSelectables) pSelectable->SetInteractable(a_bIsEnable);
  if (auto* pButton = GetNode()->GetComponent<eng::Button>()) pButton->SetInteractable(a_bIsEnable);
  if (auto* pScaler = GetNode()->GetComponent<CTouchScaler>()) pScaler->SetEnabled(a_bIsEnable);
  if (auto* pSndPlayer = GetNode()->GetComponent<CTouchSndPlayer>()) pSndPlayer->SetEnabled(a_bIsEnable);
}
