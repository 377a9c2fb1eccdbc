/*
 * Shows an overseer's way from its last rank-up to the next as a bar, with the star of the rank
 * ahead; at the maximum level the bar is full and the star is the current rank's.
 */
#include "overseers/ui/overseer_stars_progress_indicator_ui.h"

#include <algorithm>

#include "overseers/ui/overseer_stars_indicator_ui.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// Rank-up rows are counted until the count equals the rank; that row's level is the start, the
// next rank-up's the end. With rank-ups at levels 3 and 6, rank 1 at level 4 gives (4 - 3) / (6 -
// 3), a third.
float OverseerStarsProgressIndicatorUI::GetBarProgression(const OverseerInfo& overseer) {
  const int rank = overseer.Rank();
  int count = 0;
  bool startFound = false;
  int start = 0;
  int end = 0;
  for (const auto& row : overseer.Config().ProgressionConfig->LevelUpData) {
    if (row.IsRankUp) ++count;
    if (!startFound) {
      if (count == rank) {
        start = row.Level;
        startFound = true;
      }
    } else if (row.IsRankUp) {
      end = row.Level;
      break;
    }
  }
  // Both stay 0 when no row matches the rank; returning here also avoids dividing by zero.
  if (start == end) return 1;
  return static_cast<float>(overseer.Level() - start) / static_cast<float>(end - start);
}

std::string OverseerStarsProgressIndicatorUI::GetSpriteForRank(int rank) {
  return OverseerStarsIndicatorUI::ForRank(rank).sprite;
}

int OverseerStarsProgressIndicatorUI::GoalRank(const OverseerInfo& overseer) {
  if (overseer.Level() >= overseer.MaxLevel()) return overseer.Rank();
  // Rank 5 aims at 6, so its goal star is already silver.
  return std::min(overseer.Rank() + 1, OverseerStarsIndicatorUI::kMaxRank);
}

void OverseerStarsProgressIndicatorUI::Setup(const OverseerInfo& overseer) {
  const bool atMax = overseer.Level() >= overseer.MaxLevel();
  if (auto* star = goalStar.Get()) star->SetSprite({GetSpriteForRank(GoalRank(overseer))});
  if (auto* bar = barFill.Get()) bar->SetFillAmount(atMax ? 1.0f : GetBarProgression(overseer));
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
