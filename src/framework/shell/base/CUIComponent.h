#pragma once
// A component that switches the selectable UI controls below it (buttons, toggles,
// sliders, fields) on and off with itself: on start it collects them, on enable it
// makes each interactable, on disable non-interactable. Controls are kept as
// handles; one destroyed meanwhile is skipped. Main thread only.
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "platform/core/Object.h"

namespace eng {
class Selectable;
}

class CUIComponent : public CComponent {
 public:
  const std::vector<eng::Handle<eng::Selectable>>& Selectables() const { return m_oSelectables; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  std::vector<eng::Handle<eng::Selectable>> m_oSelectables;

 private:
  void SetInteractable(bool a_bIsInteractable);
};
