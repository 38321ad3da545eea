#pragma once
// Toggle and ToggleGroup.
//
// A toggle flips on click while interactable; its graphic (a check mark) shows
// while on. onValueChanged runs only when the value really changes. In a group,
// turning one on turns the others off; a group without allowSwitchOff keeps
// exactly one on: turning its last one off is refused, and when it starts with
// none on, its first toggle is turned on (with several on, all but the first
// are turned off). Main thread only.
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class ToggleGroup;

class Toggle final : public Selectable, public PointerClickHandler {
 public:
  Handle<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* GetGroup() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* FirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  // Applies the group's rule to its toggles now (Start does it once).
  void EnsureValidState();
  const std::vector<Handle<Toggle>>& Toggles() const { return toggles_; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* on, bool notify);

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
