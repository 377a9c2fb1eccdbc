#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace KorvixGames {

// Hands the engine's focus and quit notifications to services that are not scene objects (the
// credits wallet, for one). Start-up puts it on an object kept across scene loads and adds the
// services' handlers.
class ApplicationStateRelay final : public engine::Component {
 public:
  engine::Event<bool> FocusChanged;
  engine::Event<> Quitting;

 protected:
  void OnApplicationFocus(bool hasFocus) override { FocusChanged.Invoke(hasFocus); }
  void OnApplicationQuit() override { Quitting.Invoke(); }
};

}  // namespace KorvixGames
