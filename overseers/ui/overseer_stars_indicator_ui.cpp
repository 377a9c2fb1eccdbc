/*
 * Turns an overseer's rank into a metal and a star count, then gives the same result to the
 * animator and the star images.
 */
#include "overseers/ui/overseer_stars_indicator_ui.h"

#include <stdexcept>

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// Rank 7 is past 5 but within 10, so it gives silver with 7 - 5 = 2 stars.
OverseerStarsIndicatorUI::Stars OverseerStarsIndicatorUI::ForRank(int rank) {
  if (rank < 0 || rank > kMaxRank) throw std::out_of_range("Maximum Rank suported is 15");
  if (rank <= kStarsPerMetal) return {"SetBronze", kBronzeStarSprite, rank};
  if (rank <= 2 * kStarsPerMetal) return {"SetSilver", kSilverStarSprite, rank - kStarsPerMetal};
  return {"SetGold", kGoldStarSprite, rank - 2 * kStarsPerMetal};
}

OverseerStarsIndicatorUI::OverseerStarsIndicatorUI(engine::Animator* starAnimator, std::vector<engine::Image*> images)
    : StarAnimator(starAnimator) {
  for (auto* image : images) starImages.emplace_back(image);
}

void OverseerStarsIndicatorUI::Setup(const OverseerInfo& overseer) {
  const Stars stars = ForRank(overseer.Rank());
  if (auto* animator = StarAnimator.Get()) {
    animator->SetTrigger(stars.trigger);
    animator->SetInteger("StarsNumber", stars.count);
  }
  // With count 2 and five images, indices 0 and 1 get the metal's sprite and 2 to 4 the empty one;
  // an image that is gone still uses up its index.
  for (std::size_t i = 0; i < starImages.size(); ++i)
    if (auto* image = starImages[i].Get())
      image->SetSprite({static_cast<int>(i) < stars.count ? stars.sprite : kEmptyStarSprite});
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
