/*
 * Keeps the stack as a vector with the top at the back and finds components by instance id, not by
 * pointer. Adding installs RemoveFromStack as the component's hook, which leads back into
 * RemoveComponent. Both removals change the list first and clear a component's hook before sending
 * it REMOVE, since a handler may call this class again.
 */
#include "framework/shell/popup/CNavStackManager.h"

#include <algorithm>

namespace {

void Send(CComponent* a_oComponent, ENavStackEvent a_eEvent) {
  if (a_oComponent != nullptr && !a_oComponent->IsDestroy) a_oComponent->OnReceiveNavStackEvent(a_eEvent);
}

// Taken off the stack by the component's own hook (destruction, back key). The
// hook names no instance: the stack is reached again when it runs.
void RemoveFromStack(CComponent* a_oComponent) {
  if (CNavStackManager::IsCreated()) CNavStackManager::Inst().RemoveComponent(a_oComponent);
}

}  // namespace

CComponent* CNavStackManager::TopComponent() const {
  return m_oComponentInfoList.empty() ? nullptr : m_oComponentInfoList.back().m_oComponent.Get();
}

bool CNavStackManager::IsContains(const CComponent* a_oComponent) const {
  return a_oComponent != nullptr &&
         std::any_of(m_oComponentInfoList.begin(), m_oComponentInfoList.end(),
                     [&](const STComponentInfo& a_stInfo) { return a_stInfo.m_nID == a_oComponent->GetInstanceId(); });
}

void CNavStackManager::AddComponent(CComponent* a_oComponent) {
  if (a_oComponent == nullptr || IsContains(a_oComponent)) return;
  m_oComponentInfoList.push_back({a_oComponent->GetInstanceId(), eng::Handle<CComponent>(a_oComponent)});
  // Installed before TOP goes out, so a handler that closes the component at once already finds
  // its hook.
  a_oComponent->NavStackCallback = RemoveFromStack;
  Send(a_oComponent, ENavStackEvent::TOP);
}

void CNavStackManager::RemoveComponent(CComponent* a_oComponent) {
  if (a_oComponent == nullptr) return;
  auto oIter = std::find_if(m_oComponentInfoList.begin(), m_oComponentInfoList.end(), [&](const STComponentInfo& a_stInfo) {
    return a_stInfo.m_nID == a_oComponent->GetInstanceId();
  });
  if (oIter == m_oComponentInfoList.end()) return;
  // With A, B, C on the stack, removing B moves B and C out, sends REMOVE to B and then to C, and
  // finally TOP to A.
  std::vector<STComponentInfo> oRemoved(std::make_move_iterator(oIter), std::make_move_iterator(m_oComponentInfoList.end()));
  m_oComponentInfoList.erase(oIter, m_oComponentInfoList.end());
  for (STComponentInfo& stInfo : oRemoved) {
    if (CComponent* pComponent = stInfo.m_oComponent.Get()) {
      // Cleared first: CPopup::Close tests this hook and would otherwise call the removal again.
      pComponent->NavStackCallback = nullptr;
      Send(pComponent, ENavStackEvent::REMOVE);
    }
  }
  // Entries whose components went without their hook (never expected) are dropped.
  std::erase_if(m_oComponentInfoList, [](const STComponentInfo& a_stInfo) { return a_stInfo.m_oComponent.Get() == nullptr; });
  // Read only now, as the REMOVE handlers may have changed the stack.
  Send(TopComponent(), ENavStackEvent::TOP);
}

void CNavStackManager::RemoveComponentOnly(CComponent* a_oComponent) {
  if (a_oComponent == nullptr) return;
  auto oIter = std::find_if(m_oComponentInfoList.begin(), m_oComponentInfoList.end(), [&](const STComponentInfo& a_stInfo) {
    return a_stInfo.m_nID == a_oComponent->GetInstanceId();
  });
  if (oIter == m_oComponentInfoList.end()) return;
  // Worked out before the erase, which invalidates the iterator. With A, B, C, removing B here
  // leaves C on top, so no TOP is sent.
  const bool bIsTop = std::next(oIter) == m_oComponentInfoList.end();
  m_oComponentInfoList.erase(oIter);
  a_oComponent->NavStackCallback = nullptr;
  Send(a_oComponent, ENavStackEvent::REMOVE);
  if (bIsTop) Send(TopComponent(), ENavStackEvent::TOP);
}

void CNavStackManager::SendNavStackEvent(ENavStackEvent a_eEvent) {
  // A dead entry at the back would make TopComponent null and swallow the event, so such entries
  // go first.
  std::erase_if(m_oComponentInfoList, [](const STComponentInfo& a_stInfo) { return a_stInfo.m_oComponent.Get() == nullptr; });
  Send(TopComponent(), a_eEvent);
}
