#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Plumvale2::OverseerService {

class OverseerInfo;

// The four overseer rarities with their list order and tag texts.
class OverseerRarity {
 public:
  static constexpr const char* kLegendary = "Legendary";
  static constexpr const char* kRare = "Rare";
  static constexpr const char* kUncommon = "Uncommon";
  static constexpr const char* kCommon = "Common";

  static bool IsKnown(std::string_view rarity);
  // "1_" Legendary, "2_" Rare, "3_" Uncommon, "4_" Common; empty for any other text.
  static std::string SortPrefix(std::string_view rarity);
  // "manager_rarity_legendary_txt" and so on; empty for any other text.
  static std::string TextKey(std::string_view rarity);

  // The rarity's prefix followed by the id; empty for an unknown rarity.
  static std::string GenerateOrderByString(const OverseerInfo& overseer);
  // Ascending by GenerateOrderByString: legendary first, by id within a rarity. Keys compare
  // letters regardless of case first, as a culture-aware text order does, then ordinally.
  static void SortByRarity(std::vector<const OverseerInfo*>& overseers);
  static bool OrderByLess(std::string_view a, std::string_view b);
};

}  // namespace Plumvale2::OverseerService
