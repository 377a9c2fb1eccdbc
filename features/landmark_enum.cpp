/*
 * Converts landmarks to their names and back through one table, so the two directions agree.
 */
#include "features/landmark_enum.h"

#include "features/landmark_names.h"

namespace Plumvale2::Landmarks {
namespace {

// Indexed by the enum's value, so the order must follow LandmarkEnum: Castle = 1 finds the second
// name.
constexpr std::array<const char*, 9> kNames{LandmarkNames::BLIMP,   LandmarkNames::CASTLE, LandmarkNames::MANSION,
                                            LandmarkNames::MOUNTAIN, LandmarkNames::POOL,   LandmarkNames::STATION,
                                            LandmarkNames::STATUE,  LandmarkNames::TOWER,  LandmarkNames::YACHT};

}  // namespace

std::string_view LandmarkEnumName(LandmarkEnum landmark) {
  // A negative value becomes a huge index and, like one past the end, gives an empty name.
  const auto index = static_cast<std::size_t>(landmark);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<LandmarkEnum> LandmarkEnumFromName(std::string_view name) {
  for (const auto landmark : kAllLandmarks)
    if (LandmarkEnumName(landmark) == name) return landmark;
  return std::nullopt;
}

}  // namespace Plumvale2::Landmarks
