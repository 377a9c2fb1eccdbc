#pragma once

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// A rank as stars: ranks 0 to 5 as that many bronze stars, 6 to 10 as rank - 5 silver ones, 11 to
// 15 as rank - 10 gold ones. The animator gets "SetBronze", "SetSilver" or "SetGold" and the
// integer "StarsNumber"; the star images show the same (the first StarsNumber of them in the
// metal's picture, the rest as empty slots).
class OverseerStarsIndicatorUI final : public engine::Component {
 public:
  static constexpr int kMaxRank = 15;
  static constexpr int kStarsPerMetal = 5;
  static constexpr const char* kBronzeStarSprite = "Stars/BronzeStar";
  static constexpr const char* kSilverStarSprite = "Stars/SilverStar";
  static constexpr const char* kGoldStarSprite = "Stars/GoldStar";
  static constexpr const char* kEmptyStarSprite = "Stars/EmptyStar";

  struct Stars {
    const char* trigger;  // "SetBronze", "SetSilver", "SetGold"
    const char* sprite;
    int count;
  };
  // Throws std::out_of_range "Maximum Rank suported is 15" above 15 (and for a negative rank).
  static Stars ForRank(int rank);

  OverseerStarsIndicatorUI(engine::Animator* starAnimator, std::vector<engine::Image*> starImages);

  void Setup(const OverseerInfo& overseer);

 private:
  engine::Handle<engine::Animator> StarAnimator;
  std::vector<engine::Handle<engine::Image>> starImages;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
