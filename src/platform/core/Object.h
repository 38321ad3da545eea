#pragma once
// Base of every engine object (nodes, components) and the checked handles that
// refer to them.
//
// Every object gets a unique, increasing instance id. Other code keeps an object
// it does not own only as a Handle<T>: the handle reads as null once the object
// has been destroyed (destruction itself is deferred to the end of the frame, see
// World). Nothing may keep a raw pointer to a foreign object across frames.
// Main thread only, with one exception: a handle made on the main thread may be
// copied and destroyed on any thread (that is how closures posted to the
// MainThreadQueue carry their owner); only the main thread reads it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

using InstanceId = std::int64_t;

// Shared between an object and every handle to it; cleared when the object dies.
struct ObjectLife {
  class Object* object = nullptr;
};

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  InstanceId GetInstanceId() const { return id_; }
  // True from the moment destruction is requested (Destroy) until the object dies.
  bool IsDestroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<ObjectLife>& Life() const { return life_; }

 protected:
  Object();
  // Copies give the new object its own id and life; nothing else is copied.
  struct CopyTag {};
  explicit Object(CopyTag) : Object() {}

 private:
  friend class World;
  friend class Node;
  InstanceId id_;
  std::shared_ptr<ObjectLife> life_;
  bool destroyRequested_ = false;
};

// A checked reference. Get() returns null once the object has been destroyed.
// Cheap to copy; compares by identity.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {  // NOLINT: implicit on purpose, like a pointer
    if (object) {
      life_ = object->Life();
      ptr_ = object;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  // True when the handle was never set (as opposed to set and since destroyed).
  bool IsEmpty() const { return life_ == nullptr; }
  // The shared life record; copying it is safe on any thread, reading it is not.
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  // Identity compares: two handles to the same object are equal, dead or alive.
  friend bool operator==(const Handle& a, const Handle& b) { return a.life_ == b.life_; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

  // Checked downcast; null when the object is not a U.
  template <typename U>
  Handle<U> As() const {
    Handle<U> h;
    if (U* u = dynamic_cast<U*>(Get())) h = Handle<U>(u);
    return h;
  }

 private:
  template <typename U>
  friend class Handle;
  std::shared_ptr<ObjectLife> life_;
  T* ptr_ = nullptr;
};

}  // namespace eng
