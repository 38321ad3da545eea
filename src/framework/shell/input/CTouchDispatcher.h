#pragma once
// Dispatchers: components that turn the engine's per-node events into callbacks
// the owning code sets. Each callback receives the dispatcher and the event data;
// an unset callback is skipped. Callbacks run on the main thread during the
// engine's event delivery and may destroy the dispatcher's node; they must hold
// handles, not raw pointers, for anything they keep.
//
// CTouchDispatcher: pointer down -> BeginCallback, drag -> MoveCallback, pointer
// up -> EndCallback. The full-screen touch responders carry one.
#include <functional>

#include "framework/shell/base/CComponent.h"
#include "platform/ui/PointerEvents.h"

class CTouchDispatcher : public CComponent,
                         public eng::PointerDownHandler,
                         public eng::DragHandler,
                         public eng::PointerUpHandler {
 public:
  using Callback = std::function<void(CTouchDispatcher* a_oSender, eng::PointerEventData& a_oEventData)>;

  Callback BeginCallback;
  Callback MoveCallback;
  Callback EndCallback;

  void OnPointerDown(eng::PointerEventData& a_oEventData) override {
    if (BeginCallback) BeginCallback(this, a_oEventData);
  }
  void OnDrag(eng::PointerEventData& a_oEventData) override {
    if (MoveCallback) MoveCallback(this, a_oEventData);
  }
  void OnPointerUp(eng::PointerEventData& a_oEventData) override {
    if (EndCallback) EndCallback(this, a_oEventData);
  }
};
