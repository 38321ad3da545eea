#pragma once
// A process-wide single instance of plain data T (the info storages, the string
// and value tables, the log manager), created on first use (Inst or Create) and
// kept until the process ends. T derives from CDataSingleton<T>, keeps its
// constructor private and declares `friend class CDataSingleton<T>;`.
//
// Components that must live on a node (managers with frame hooks) use the
// node-backed CSingleton (CSingleton.h) instead; both share this accessor spelling.
//
// Creation registers the instance with the engine's service registry, so it is
// destroyed in reverse order of creation by ShutdownServices at exit (while the
// engine services it was created after still exist) and by ResetServices in
// tests. DestroyInst() destroys it on purpose (a data-folder change). Main thread
// only.
#include <typeinfo>

#include "platform/core/Services.h"

template <typename T>
class CDataSingleton {
 public:
  CDataSingleton(const CDataSingleton&) = delete;
  CDataSingleton& operator=(const CDataSingleton&) = delete;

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
  CDataSingleton() = default;
  virtual ~CDataSingleton() = default;

 private:
  static inline T* m_tInst = nullptr;
};
