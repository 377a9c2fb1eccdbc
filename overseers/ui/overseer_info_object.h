#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/subscription.h"
#include "overseers/i_overseer_collection.h"

namespace Plumvale2::OverseerService::UI {

// A scene's holder of one overseer: the watchers beside it show that overseer and refresh when it
// is bound and whenever its record changes (its Updated is relayed).
class OverseerInfoObject final : public engine::Component {
 public:
  explicit OverseerInfoObject(std::shared_ptr<IOverseerCollection> collection);

  // Binds the record of `overseerId` and raises Updated. An id the collection does not hold logs an
  // error and leaves the holder as it was.
  void SetOverseer(const std::string& overseerId);

  // Null until an overseer is bound.
  const std::shared_ptr<OverseerInfo>& Info() const { return overseerInfo; }
  bool Initialized() const { return initialized; }
  engine::EventView<>& Updated() { return updated; }

 private:
  std::shared_ptr<IOverseerCollection> collection;
  std::shared_ptr<OverseerInfo> overseerInfo;
  bool initialized = false;
  engine::Event<> updated;
  engine::Subscription relay;
};

}  // namespace Plumvale2::OverseerService::UI
