/*
 * Ranks overseers by rarity and gives each rarity its text key, both from one table. SortByRarity
 * builds a text key of rarity prefix and id for each overseer and orders by OrderByLess, so the
 * order of rarities rests entirely on the prefixes.
 */
#include "overseers/overseer_rarity.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService {

namespace {

struct RarityEntry {
  std::string_view rarity;
  std::string_view prefix;
  std::string_view textKey;
};

// Prefixes are compared as text, so they order correctly only while the numbers have equal length:
// \"10_\" would sort before \"2_\".
constexpr std::array<RarityEntry, 4> kRarities{{
    {OverseerRarity::kLegendary, "1_", "manager_rarity_legendary_txt"},
    {OverseerRarity::kRare, "2_", "manager_rarity_rare_txt"},
    {OverseerRarity::kUncommon, "3_", "manager_rarity_uncommon_txt"},
    {OverseerRarity::kCommon, "4_", "manager_rarity_common_txt"},
}};

const RarityEntry* Find(std::string_view rarity) {
  for (const auto& entry : kRarities)
    if (entry.rarity == rarity) return &entry;
  return nullptr;
}

}  // namespace

bool OverseerRarity::IsKnown(std::string_view rarity) { return Find(rarity) != nullptr; }

std::string OverseerRarity::SortPrefix(std::string_view rarity) {
  const auto* entry = Find(rarity);
  return entry ? std::string(entry->prefix) : std::string();
}

std::string OverseerRarity::TextKey(std::string_view rarity) {
  const auto* entry = Find(rarity);
  return entry ? std::string(entry->textKey) : std::string();
}

// A Rare overseer \"c\" gets \"2_c\". With an unknown rarity the key is empty and sorts before all
// the others.
std::string OverseerRarity::GenerateOrderByString(const OverseerInfo& overseer) {
  const auto* entry = Find(overseer.Rarity());
  return entry ? std::string(entry->prefix) + overseer.Id() : std::string();
}

bool OverseerRarity::OrderByLess(std::string_view a, std::string_view b) {
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return lower(x) < lower(y); });
  if (folded) return true;
  // If neither side is less once folded, they differ at most in case. The plain comparison then
  // settles it, so \"Bee\" comes before \"bee\" and only identical strings tie.
  const auto foldedReverse = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                          [&](char x, char y) { return lower(x) < lower(y); });
  if (foldedReverse) return false;
  return a < b;
}

void OverseerRarity::SortByRarity(std::vector<const OverseerInfo*>& overseers) {
  std::vector<std::pair<std::string, const OverseerInfo*>> keyed;
  keyed.reserve(overseers.size());
  for (const auto* overseer : overseers) keyed.emplace_back(GenerateOrderByString(*overseer), overseer);
  // Keys are built once, not per comparison. The stable sort keeps overseers with equal keys, such
  // as several of unknown rarity, in their given order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return OrderByLess(x.first, y.first); });
  for (std::size_t i = 0; i < keyed.size(); ++i) overseers[i] = keyed[i].second;
}

}  // namespace Plumvale2::OverseerService
