#pragma once
// A persistent component of which one instance exists: the app-wide managers
// (schedule, task, sound, resources, ...). T derives from CSingleton<T>.
//
// Inst() creates the instance on first use: a new top-level node named after the
// class (T's class name), at the origin, unrotated, unit scale, kept across scene
// loads, carrying T as a component. Create() does the same and is used where the
// creation order matters. A T placed in a scene by data records itself when it
// wakes. Creation registers a teardown with eng::RegisterService, so
// eng::ResetServices() destroys the node at once and the next Inst() makes a fresh
// one.
//
// Lifetime contract: the instance lives as long as its node: until the node is
// destroyed, the services are reset, or the world that holds it ends. Inst()
// returns a reference for immediate use only. Code that keeps the instance across
// frames or in a callback keeps a Handle<T> (InstHandle()) or calls Inst() again;
// never a raw pointer or reference. Once the node is gone, Inst() makes a new one.
//
// Needs a current eng::World (the node has to live somewhere). Main thread only.
#include <cstdlib>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "framework/shell/base/CComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

template <typename T>
class CSingleton : public CComponent {
 public:
  static T& Inst() {
    if (T* pInst = m_tInst.Get()) return *pInst;
    eng::World* pWorld = eng::World::Current();
    if (pWorld == nullptr) {
      // A programming bug: there is nowhere to put the node.
      eng::LogAssert(ClassName() + "::Inst: no world is current");
      std::abort();
    }
    eng::Node* pNode = pWorld->CreateNode(ClassName());
    T* pInst = pNode->AddComponent<T>();
    static_cast<CSingleton&>(*pInst).Record();
    return *pInst;
  }
  static T& Create() { return Inst(); }
  static bool IsCreated() { return m_tInst.Get() != nullptr; }
  static eng::Handle<T> InstHandle() { return m_tInst; }

  // The node's name: T's class name without namespaces.
  static std::string ClassName() {
    int nStatus = 0;
    char* pName = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &nStatus);
    std::string oName = (nStatus == 0 && pName != nullptr) ? pName : typeid(T).name();
    std::free(pName);
    std::size_t nPos = oName.rfind("::");
    return nPos == std::string::npos ? oName : oName.substr(nPos + 2);
  }

 protected:
  void Awake() override {
    CComponent::Awake();
    Record();
  }

 private:
  void Record() {
    T* pSelf = static_cast<T*>(this);
    if (m_tInst.Get() == pSelf) return;
    m_tInst = pSelf;
    GetNode()->SetDontDestroyOnLoad();
    eng::RegisterService(m_oServiceName.c_str(), [] {
      T* pInst = m_tInst.Get();
      m_tInst.Reset();
      if (pInst != nullptr && pInst->GetNode() != nullptr && pInst->GetNode()->GetWorld() != nullptr) {
        pInst->GetNode()->GetWorld()->DestroyImmediate(pInst->GetNode());
      }
    });
  }

  static inline eng::Handle<T> m_tInst;
  static inline const std::string m_oServiceName = "CSingleton<" + ClassName() + ">";
};
