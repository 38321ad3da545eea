/*
 * Keeps two process-wide maps: one from name to factory, for building components from data, and
 * one from C++ type to name, for naming them again. Add writes both, and the lookups report an
 * unknown key as null or empty text.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>

#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace eng {
namespace {

struct Registry {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> names;
};

// Built on the first call, so a registration made during another file's static initialisation
// still finds live maps.
Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

void ComponentRegistry::Add(const std::string& name, const std::type_info& type, Factory factory) {
  auto& r = Reg();
  r.byName[name] = std::move(factory);
  r.names[std::type_index(type)] = name;
}

bool ComponentRegistry::Has(std::string_view name) { return Reg().byName.find(name) != Reg().byName.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  if (it == r.byName.end()) return nullptr;
  return it->second();
}

std::string_view ComponentRegistry::NameOf(const std::type_info& type) {
  if (type == typeid(Node)) return "Node";
  auto& r = Reg();
  auto it = r.names.find(std::type_index(type));
  // The view points into the stored string, so registering the type again can invalidate it.
  return it == r.names.end() ? std::string_view{} : std::string_view(it->second);
}

std::string_view ComponentRegistry::NameOf(const Component& c) { return NameOf(typeid(c)); }

}  // namespace eng

namespace eng {

// The core has no authored component types of its own yet; modules register theirs.
void RegisterCoreComponents() {}

}  // namespace eng
