#pragma once

#include <memory>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2::Ads {
class IAdsService;
}

namespace Plumvale2::Ads::UI {

// Keeps the button on its object interactable exactly while a rewarded video is ready and its
// owner does not hold it: tested when the component is enabled and every kRefreshSeconds of real
// time while its object is active. Every video button of the game carries one.
class RewardedAdResponsiveButton final : public engine::Component {
 public:
  static constexpr double kRefreshSeconds = 0.125;

  // Null: the ads service is looked up in the locator when the component is enabled.
  explicit RewardedAdResponsiveButton(std::shared_ptr<IAdsService> ads = nullptr) : adsService(std::move(ads)) {}

  // Sets the button by the ads service now.
  void Refresh();

  // While held the button stays off whatever the ads service says: its owner waits for a
  // video's answer, or its choice is already made.
  void SetHeld(bool held);
  bool Held() const { return held; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::Button> button;
  std::shared_ptr<IAdsService> adsService;
  bool held = false;
};

}  // namespace Plumvale2::Ads::UI
