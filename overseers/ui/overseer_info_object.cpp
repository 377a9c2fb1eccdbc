/*
 * Holds one overseer record and passes its updates on through its own event, so listeners can stay
 * subscribed here while the record behind it is swapped.
 */
#include "overseers/ui/overseer_info_object.h"

#include "engine/log.h"

namespace Plumvale2::OverseerService::UI {

OverseerInfoObject::OverseerInfoObject(std::shared_ptr<IOverseerCollection> collection) : collection(std::move(collection)) {}

void OverseerInfoObject::SetOverseer(const std::string& overseerId) {
  auto info = collection ? (*collection)[overseerId] : nullptr;
  if (!info) {
    engine::Log::Error("OverseerInfoObject: there is no overseer \"" + overseerId + "\".");
    return;
  }
  // The previous record must stop raising this holder's event once another is bound.
  relay.Reset();
  overseerInfo = std::move(info);
  relay = overseerInfo->Updated().Add([this] { updated.Invoke(); });
  updated.Invoke();
  initialized = true;
}

}  // namespace Plumvale2::OverseerService::UI
