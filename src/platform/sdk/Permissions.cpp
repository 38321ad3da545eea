/*
 * Keeps a set of granted names that grows as requests are answered, not when they are made. A
 * denial only reports false and removes nothing, so an earlier grant outlives it until Reset.
 */
#include "platform/sdk/Permissions.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace eng {

Permissions& Permissions::Instance() {
  return ServiceInstance<Permissions>("Permissions", [] { return new Permissions(); });
}

bool Permissions::IsGranted(const std::string& permission) const {
  std::lock_guard lock(grants_->mutex);
  return grants_->names.count(permission) != 0;
}

void Permissions::Request(const std::string& permission, Callback onAnswer) {
  Answer(
      [grants = grants_, permission, onAnswer] {
        {
          // The lock ends before the callback runs, because the callback may call IsGranted, which
          // takes the same mutex.
          std::lock_guard lock(grants->mutex);
          grants->names.insert(permission);
        }
        LogInfo("Permissions: granted " + permission);
        if (onAnswer) onAnswer(permission, true);
      },
      [permission, onAnswer] {
        LogInfo("Permissions: denied " + permission);
        if (onAnswer) onAnswer(permission, false);
      });
}

void Permissions::Reset() {
  ResetStandIn();
  std::lock_guard lock(grants_->mutex);
  grants_->names.clear();
}

}  // namespace eng
