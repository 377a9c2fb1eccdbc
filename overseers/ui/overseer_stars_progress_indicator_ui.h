#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// The way to the next star: a bar filled from the last rank-up level to the next, and the star
// that rank will show. At MaxLevel the star of the current rank and a full bar.
class OverseerStarsProgressIndicatorUI final : public engine::Component {
 public:
  OverseerStarsProgressIndicatorUI(engine::Image* goalStar, engine::Image* barFill) : goalStar(goalStar), barFill(barFill) {}

  void Setup(const OverseerInfo& overseer);

  // (Level - start) / (end - start) between the rank-up levels around the overseer's rank; 1 when
  // they coincide. With no rank-up left after the start the value is negative (an empty bar).
  static float GetBarProgression(const OverseerInfo& overseer);
  // The star picture of a rank; throws std::out_of_range "Maximum Rank suported is 15" above 15.
  static std::string GetSpriteForRank(int rank);
  // The rank whose star is the goal: the next one, never past the last (a table may hold its
  // last rank-up below MaxLevel, leaving levels at the top rank that are not yet MaxLevel).
  static int GoalRank(const OverseerInfo& overseer);

 private:
  engine::Handle<engine::Image> goalStar;
  engine::Handle<engine::Image> barFill;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
