/*
 * Forwards the platform's drag events to assignable callbacks, so an owner can react to drags
 * without writing its own handler class. The event data is passed on by reference, so changes made
 * in a callback reach the caller's object.
 */
#pragma once
// Drag begins -> BeginCallback, every drag movement -> DragCallback, drag ends ->
// EndCallback (see CTouchDispatcher.h for the rules every dispatcher keeps).
#include <functional>

#include "framework/shell/base/CComponent.h"
#include "platform/ui/PointerEvents.h"

class CDragDispatcher : public CComponent,
                        public eng::BeginDragHandler,
                        public eng::DragHandler,
                        public eng::EndDragHandler {
 public:
  using Callback = std::function<void(CDragDispatcher* a_oSender, eng::PointerEventData& a_oEventData)>;

  // Each holds a single function: assigning another replaces it, and an empty one ignores the
  // event.
  Callback BeginCallback;
  Callback DragCallback;
  Callback EndCallback;

  void OnBeginDrag(eng::PointerEventData& a_oEventData) override {
    if (BeginCallback) BeginCallback(this, a_oEventData);
  }
  void OnDrag(eng::PointerEventData& a_oEventData) override {
    if (DragCallback) DragCallback(this, a_oEventData);
  }
  void OnEndDrag(eng::PointerEventData& a_oEventData) override {
    if (EndCallback) EndCallback(this, a_oEventData);
  }
};
