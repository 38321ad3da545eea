#pragma once
// Field declaration of components: every component class lists its stored fields
// once, in `VisitFields`, and that one list serves reading from template and
// scene files, writing them back (copies of live nodes, tools), and remapping
// references when a tree is copied.
//
//   void VisitFields(eng::FieldVisitor& v) override {
//     Base::VisitFields(v);          // always visit the base first
//     v.Field("speed", speed_);      // an absent key keeps the member's initial value
//     v.Ref("target", target_);      // a node or component of the same tree
//   }
//
// Resources are plain text fields holding a resource path; the component resolves
// them when it wakes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace eng {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool IsReading() const = 0;

  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, int& v) = 0;
  virtual void Field(std::string_view name, std::int64_t& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, double& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, glm::vec2& v) = 0;
  virtual void Field(std::string_view name, glm::vec3& v) = 0;
  virtual void Field(std::string_view name, glm::vec4& v) = 0;
  // Written and read as Euler angles in degrees.
  virtual void Field(std::string_view name, glm::quat& v) = 0;
  virtual void Field(std::string_view name, std::vector<int>& v) = 0;
  virtual void Field(std::string_view name, std::vector<float>& v) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
  virtual void Field(std::string_view name, std::vector<glm::vec3>& v) = 0;

  // Enumerations are stored as their integer value.
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  void Field(std::string_view name, E& e) {
    int i = static_cast<int>(e);
    Field(name, i);
    if (IsReading()) e = static_cast<E>(i);
  }

  // A reference to a node or component. `accepts` checks the kind when reading.
  // `set` receives the resolved object (possibly later, once the whole tree exists).
  virtual void RefField(std::string_view name, Object* current, const std::function<bool(Object*)>& accepts,
                        const std::function<void(Object*)>& set, std::string_view typeName) = 0;
  virtual void RefListField(std::string_view name, const std::vector<Object*>& current,
                            const std::function<bool(Object*)>& accepts,
                            const std::function<void(std::vector<Object*>)>& set, std::string_view typeName) = 0;

  template <typename T>
  void Ref(std::string_view name, Handle<T>& h) {
    RefField(
        name, h.Get(), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
        [&h](Object* o) { h = Handle<T>(dynamic_cast<T*>(o)); }, TypeNameOf<T>());
  }
  template <typename T>
  void Ref(std::string_view name, std::vector<Handle<T>>& list) {
    std::vector<Object*> cur;
    for (auto& h : list) cur.push_back(h.Get());
    RefListField(
        name, cur, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
        [&list](std::vector<Object*> objs) {
          list.clear();
          for (Object* o : objs) list.push_back(Handle<T>(dynamic_cast<T*>(o)));
        },
        TypeNameOf<T>());
  }

 private:
  template <typename T>
  static std::string_view TypeNameOf();
};

}  // namespace eng

#include "platform/core/ComponentRegistry.h"

namespace eng {
template <typename T>
std::string_view FieldVisitor::TypeNameOf() {
  return ComponentRegistry::NameOf(typeid(T));
}
}  // namespace eng
