/*
 * Repaints the star images in each late update from the animator's state and integer, keeping no
 * state of its own.
 */
#include "hud/upgrade/upgrade_stars_indicator.h"

#include "hud/upgrade/upgrade_popup_animations.h"

namespace Plumvale2::GameEconomy::UI {

using Plumvale2::Popups::UpgradePopup::UpgradePopupAnimations;

void UpgradeStarsIndicator::LateUpdate() {
  const auto* animator = StarsAnimator.Get();
  if (animator == nullptr) return;
  // Bronze is the fallback, so it also applies before any colour trigger has fired.
  const char* filled = kBronzeStarSprite;
  if (animator->IsInState(UpgradePopupAnimations::SILVER_STATE)) filled = kSilverStarSprite;
  if (animator->IsInState(UpgradePopupAnimations::GOLD_STATE)) filled = kGoldStarSprite;
  const int count = animator->GetInteger(UpgradePopupAnimations::STARS_NUMBER);
  // A count of 3 fills indices 0 to 2; 0 fills none, and above five fills all.
  for (int i = 0; i < kStarCount; ++i)
    if (auto* star = Stars[static_cast<std::size_t>(i)].Get()) star->SetSprite({i < count ? filled : kEmptyStarSprite});
}

}  // namespace Plumvale2::GameEconomy::UI
