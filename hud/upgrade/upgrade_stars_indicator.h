#pragma once

#include <array>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"

namespace Plumvale2::GameEconomy::UI {

// Draws the touch card's five milestone stars from its stars animator: the state ("Bronze",
// "Silver", "Gold") picks the sprite, "StarsNumber" how many of the five are filled.
class UpgradeStarsIndicator : public engine::Component {
 public:
  static constexpr int kStarCount = 5;
  static constexpr const char* kBronzeStarSprite = "Stars/BronzeStar";
  static constexpr const char* kSilverStarSprite = "Stars/SilverStar";
  static constexpr const char* kGoldStarSprite = "Stars/GoldStar";
  static constexpr const char* kEmptyStarSprite = "Stars/EmptyStar";

  engine::Handle<engine::Animator> StarsAnimator;
  std::array<engine::Handle<engine::Image>, kStarCount> Stars;

 protected:
  void LateUpdate() override;
};

}  // namespace Plumvale2::GameEconomy::UI
