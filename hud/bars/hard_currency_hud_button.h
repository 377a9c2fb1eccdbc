#pragma once

#include "engine/component.h"
#include "engine/subscription.h"

namespace Plumvale2::Hud {

// The hard-currency counter's button: a tap opens the shop from any state of the bottom bar.
class HardCurrencyHudButton : public engine::Component {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void OnClick();

  engine::Subscription click;
};

}  // namespace Plumvale2::Hud
