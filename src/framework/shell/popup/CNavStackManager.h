#pragma once
// The app-wide navigation stack: popups and other modal components, bottom
// first. The back key goes to the top one only, so it always closes the topmost
// popup first.
//
// AddComponent pushes a component (once: a second push of the same instance does
// nothing), installs its NavStackCallback (which takes it off the stack when it
// is destroyed or handles the back key) and sends it TOP; the previous top is
// not told. RemoveComponent takes the component and everything above it off the
// stack: each of them, the component first and then upwards, has its hook
// cleared and, unless destroyed, receives REMOVE; then the new top (if any)
// receives TOP. The entries leave the list before any event is sent, so an event
// handler may push or remove again and always sees a consistent stack.
//
// Entries keep handles; a component that is gone is skipped. Main thread only.
#include <vector>

#include "framework/shell/base/CSingleton.h"
#include "framework/shell/base/ENavStackEvent.h"
#include "framework/shell/schedule/CScheduleManager.h"

class CNavStackManager : public CSingleton<CNavStackManager> {
 public:
  // The top component; null for an empty stack.
  CComponent* TopComponent() const;
  const std::vector<STComponentInfo>& ComponentInfoList() const { return m_oComponentInfoList; }
  bool IsContains(const CComponent* a_oComponent) const;

  void AddComponent(CComponent* a_oComponent);
  void RemoveComponent(CComponent* a_oComponent);
  // Takes only this component off the stack (those above it stay): its hook is
  // cleared and, unless destroyed, it receives REMOVE; when it was the top, the
  // new top receives TOP. For components that sit on the stack without owning
  // what opened above them (a toast).
  void RemoveComponentOnly(CComponent* a_oComponent);
  // Sends the event to the top component only; an empty stack ignores it.
  void SendNavStackEvent(ENavStackEvent a_eEvent);

 private:
  std::vector<STComponentInfo> m_oComponentInfoList;
};
