/*
 * Changes a toggle's value and keeps its group in step. Set writes the new value first, then lets
 * an active group turn the others off or undo the change, and after that updates the graphic and
 * runs the listeners. The group switches the others off through the same Set; the nested calls
 * find a toggle already on, so they go through and don't call back into the group. Toggles join
 * the group's list on enable and leave it on disable.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace eng {

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaving before joining also covers the same group passed again: the toggle then moves to the
  // end of the list, which decides who counts as first.
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group && IsActiveAndEnabled()) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this, true);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  bool before = isOn_;
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // isOn_ is already written, so AnyTogglesOn sees this toggle's new state. With A on and B off,
    // A.Set(false) finds none on, puts A back on, and since the value equals `before` no listener
    // runs.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetAlphaMultiplier(isOn_ ? 1.0f : 0.0f);
}

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Field("isOn", isOn_);
  v.Ref("graphic", graphic);
  v.Ref("group", group_);
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (Toggle* t = h.Get(); t && t->IsOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
  for (auto& h : toggles_)
    if (Toggle* t = h.Get(); t && t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool oldAllow = allowSwitchOff;
  // Without this the last toggle on would refuse to go off. The loop runs over a copy because
  // listeners may register or unregister toggles.
  allowSwitchOff = true;
  for (auto& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.Get()) t->Set(false, notify);
  allowSwitchOff = oldAllow;
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
    return;
  }
  std::vector<Toggle*> on = ActiveToggles();
  for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& h : toggles_)
    if (h.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (auto& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.Get(); t && t != on) t->Set(false, notify);
}

void ToggleGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("allowSwitchOff", allowSwitchOff);
}

}  // namespace eng
