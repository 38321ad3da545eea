#pragma once
// A process-wide single instance of T, created on first use (Inst or Create) and
// kept until the process ends. T derives from CSingleton<T>, keeps its
// constructor private and declares `friend class CSingleton<T>;`.
//
// This is the minimal holder the storages and tables need now. The node-backed
// version (a persistent node named after the class, carrying T as a component)
// comes with the scene manager base and keeps this interface.
//
// Creation registers the instance with the engine's service registry, so it is
// destroyed in reverse order of creation by ShutdownServices at exit (while the
// engine services it was created after still exist) and by ResetServices in
// tests. DestroyInst() destroys it on purpose (a data-folder change). Main thread
// only.
#include <typeinfo>

#include "platform/core/Services.h"

template <typename T>
class CSingleton {
 public:
  CSingleton(const CSingleton&) = delete;
  CSingleton& operator=(const CSingleton&) = delete;

  static T& Inst() {
    if (m_tInst == nullptr) {
      m_tInst = new T();
      eng::RegisterService(typeid(T).name(), [] { DestroyInst(); });
    }
    return *m_tInst;
  }
  // Same as Inst; used where creation order matters.
  static T& Create() { return Inst(); }
  static bool IsCreated() { return m_tInst != nullptr; }
  // Destroys the instance; the next Inst() creates a fresh one.
  static void DestroyInst() {
    T* oInst = m_tInst;
    m_tInst = nullptr;
    delete oInst;
  }

 protected:
  CSingleton() = default;
  virtual ~CSingleton() = default;

 private:
  static inline T* m_tInst = nullptr;
};
