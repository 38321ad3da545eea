/*
 * Passes a component's requests on to the world it reaches through its node. Enable changes go to
 * the world's activation calls, and routines go to its scheduler under a handle to this component.
 * With no node or world, the enabled flag is still stored, but routine calls do nothing and report
 * 0 or false.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace eng {

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored here, so a detached or prototype component keeps the choice without
  // the world being told.
  if (!node_ || !node_->GetWorld() || node_->IsPrototype()) return;
  if (enabled)
    node_->GetWorld()->ActivateComponent(this);
  else
    node_->GetWorld()->DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->IsActiveInHierarchy(); }

std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

void Component::VisitFields(FieldVisitor& v) { v.Field("enabled", enabled_); }

bool Component::OnMessage(std::string_view) { return false; }

RoutineId Component::StartRoutine(Routine routine) {
  World* w = node_ ? node_->GetWorld() : nullptr;
  return w ? w->Routines().Start(Handle<Object>(this), std::move(routine)) : 0;
}

bool Component::StopRoutine(RoutineId id) {
  World* w = node_ ? node_->GetWorld() : nullptr;
  return w && w->Routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (World* w = node_ ? node_->GetWorld() : nullptr) w->Routines().StopAll(Handle<Object>(this));
}

}  // namespace eng
