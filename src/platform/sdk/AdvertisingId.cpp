/*
 * Answers advertising-id requests from a configurable reply. Both request forms copy that reply
 * under the lock and give the base class a success and a failure closure; its mode decides which
 * one runs, if any. SetAnswer changes what later requests read.
 */
#include "platform/sdk/AdvertisingId.h"

#include <utility>

#include "platform/core/Services.h"


namespace eng {

AdvertisingId& AdvertisingId::Instance() {
  return ServiceInstance<AdvertisingId>("AdvertisingId", [] { return new AdvertisingId(); });
}

AdvertisingIdReply AdvertisingId::CurrentAnswer() const {
  std::lock_guard lock(answerMutex_);
  return AdvertisingIdReply{id_, trackingEnabled_, ""};
}

void AdvertisingId::Request(Callback onReply) {
  if (!onReply) return Answer({}, {});  // counted, nothing to answer
  // The reply is copied at request time, so a SetAnswer made while an answer is pending does not
  // alter it, and the closures need no pointer to this object.
  AdvertisingIdReply reply = CurrentAnswer();
  Answer([onReply, reply] { onReply(reply); },
         [onReply] { onReply(AdvertisingIdReply{"", false, kUnavailable}); });
}

void AdvertisingId::Request(Handle<Object> owner, Callback onReply) {
  if (!onReply) return Answer({}, {});  // counted, nothing to answer
  AdvertisingIdReply reply = CurrentAnswer();
  Answer(std::move(owner), [onReply, reply] { onReply(reply); },
         [onReply] { onReply(AdvertisingIdReply{"", false, kUnavailable}); });
}

void AdvertisingId::SetAnswer(std::string id, bool trackingEnabled) {
  std::lock_guard lock(answerMutex_);
  id_ = std::move(id);
  trackingEnabled_ = trackingEnabled;
}

void AdvertisingId::Reset() {
  ResetStandIn();
  SetAnswer(kDefaultId, false);
}

}  // namespace eng
