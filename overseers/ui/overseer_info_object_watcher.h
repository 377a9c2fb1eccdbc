#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "overseers/overseer_info.h"
#include "overseers/ui/overseer_info_object.h"

namespace Plumvale2::OverseerService::UI {

// Shows one aspect of the overseer of its holder. While enabled it follows the holder; when it is
// enabled after the holder was bound it shows the overseer at once, so the order in which the
// holder and its watchers start does not matter.
class OverseerInfoObjectWatcher : public engine::Component {
 public:
  explicit OverseerInfoObjectWatcher(OverseerInfoObject* holder) : overseerInfoObject(holder) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Called with the holder's overseer bound.
  virtual void OverseerInfoObjectUpdated() = 0;
  // The holder's overseer; null while none is bound.
  OverseerInfo* Info() const;

 private:
  void Relay();

  engine::Handle<OverseerInfoObject> overseerInfoObject;
  engine::Subscription holderUpdated;
};

}  // namespace Plumvale2::OverseerService::UI
