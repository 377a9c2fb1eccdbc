#pragma once

#include "engine/component.h"

namespace Plumvale2 {

class IBackKeyService;

// Feeds the back key (the engine's Escape) to the service: once when the key goes down and once
// when it comes up, as the engine's interface pass reports a press as two key events. The
// service's lock decides what the second call does. Lives on an object kept across loads.
class BackKeyComponent final : public engine::Component {
 public:
  // Null detaches it.
  void SetService(IBackKeyService* service) { service_ = service; }

 protected:
  void Update() override;

 private:
  IBackKeyService* service_ = nullptr;
};

}  // namespace Plumvale2
