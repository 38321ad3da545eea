/*
 * Tells which UI types a component is as a bit mask, worked out by dynamic_cast once per concrete
 * type and then kept in a global table. The lookups below test the bits and use static_cast, so
 * walking a node's components stays cheap. The table is filled without locking, so calls must not
 * overlap between threads.
 */
#include "platform/ui/UiKinds.h"

#include <typeinfo>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {

struct Entry {
  const std::type_info* type = nullptr;
  std::uint32_t kinds = 0;
};

// Open addressing by the type_info's address; a program has a few dozen
// component types at most.
constexpr std::size_t kSlots = 256;
// Entries are never removed, which is why a probe may stop at the first empty slot.
Entry g_slots[kSlots];

std::uint32_t Compute(const Component& c) {
  std::uint32_t k = 0;
  if (dynamic_cast<const RectTransform*>(&c)) k |= kUiRectTransform;
  if (dynamic_cast<const Graphic*>(&c)) k |= kUiGraphic;
  if (dynamic_cast<const Canvas*>(&c)) k |= kUiCanvas;
  if (dynamic_cast<const RectMask*>(&c)) k |= kUiMask;
  // Sets both bits: HasEnabledMask accepts either mask type, while kUiStencilMask singles out
  // Mask.
  if (dynamic_cast<const Mask*>(&c)) k |= kUiMask | kUiStencilMask;
  if (dynamic_cast<const Image*>(&c)) k |= kUiImage;
  if (dynamic_cast<const Text*>(&c)) k |= kUiText;
  return k;
}

}  // namespace

std::uint32_t UiKindsOf(const Component& c) {
  const std::type_info* t = &typeid(c);
  // The low four bits tend to be equal through alignment, so they are dropped to spread the slots.
  std::size_t i = (reinterpret_cast<std::uintptr_t>(t) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
    Entry& e = g_slots[i];
    if (e.type == t) return e.kinds;
    if (!e.type) {
      e.kinds = Compute(c);
      e.type = t;
      return e.kinds;
    }
  }
  return Compute(c);  // table full: still right, just slower
}

RectTransform* FindRectTransform(const Node* node) {
  for (auto& c : node->Components())
    if ((UiKindsOf(*c) & kUiRectTransform) && !c->IsDestroyRequested()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

Canvas* FindCanvas(const Node* node) {
  for (auto& c : node->Components())
    if ((UiKindsOf(*c) & kUiCanvas) && !c->IsDestroyRequested()) return static_cast<Canvas*>(c.get());
  return nullptr;
}

bool HasEnabledMask(const Node* node) {
  for (auto& c : node->Components())
    if ((UiKindsOf(*c) & kUiMask) && c->IsEnabled() && !c->IsDestroyRequested()) return true;
  return false;
}

}  // namespace eng
