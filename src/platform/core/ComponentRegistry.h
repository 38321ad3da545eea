#pragma once
// Maps component type names used in template and scene files to classes.
// Registration is explicit (RegisterCoreComponents(), each module's own
// Register...Components(), the game's), so nothing depends on static
// initialisation order. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace eng {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <typename T>
  static void Register(const std::string& name) {
    Add(name, typeid(T), [] { return std::unique_ptr<Component>(new T()); });
  }
  static void Add(const std::string& name, const std::type_info& type, Factory factory);
  static bool Has(std::string_view name);
  // Null when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view name);
  // "" for a type never registered (and "Node" for nodes).
  static std::string_view NameOf(const std::type_info& type);
  static std::string_view NameOf(const Component& c);
};

void RegisterCoreComponents();

}  // namespace eng
