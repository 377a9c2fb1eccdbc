#pragma once

#include <string>

#include "features/breaking_news/breaking_news_location_entry.h"

namespace BreakingNews {

// A cut-scene told when the tree reaches a stage of a tier. The tier is named by its
// configuration's Name ("Tier2"), as the tree configuration lists them.
class BreakingNewsTreeUpgradeLocationEntry : public BreakingNewsLocationEntry {
 public:
  std::string Tier;
  int Stage = 0;
};

}  // namespace BreakingNews
