#pragma once

#include "engine/component.h"
#include "engine/owned_event.h"

namespace KorvixGames {

// Hands the engine's focus and quit notifications to services that are not scene objects (the
// credits wallet, for one). Start-up puts it on an object kept across scene loads and adds the
// services' handlers.
class ApplicationStateRelay final : public engine::Component {
 public:
  engine::OwnedEvent<ApplicationStateRelay, bool> FocusChanged;
  engine::OwnedEvent<ApplicationStateRelay> Quitting;

 protected:
  void OnApplicationFocus(bool hasFocus) override { FocusChanged.Invoke(hasFocus); }
  void OnApplicationQuit() override { Quitting.Invoke(); }
};

}  // namespace KorvixGames
