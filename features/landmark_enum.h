#pragma once

#include <array>
#include <optional>
#include <string_view>

// The landmarks. A member's name is the landmark's key everywhere: its stored row, its
// configuration entry and the first part of its product ids.
enum class LandmarkEnum { Blimp = 0, Castle = 1, Mansion = 2, Mountain = 3, Pool = 4, Station = 5, Statue = 6, Tower = 7, Yacht = 8 };

namespace Plumvale2::Landmarks {

inline constexpr std::array<LandmarkEnum, 9> kAllLandmarks{
    LandmarkEnum::Blimp,   LandmarkEnum::Castle, LandmarkEnum::Mansion, LandmarkEnum::Mountain, LandmarkEnum::Pool,
    LandmarkEnum::Station, LandmarkEnum::Statue, LandmarkEnum::Tower,   LandmarkEnum::Yacht};

// The member's name ("Castle").
std::string_view LandmarkEnumName(LandmarkEnum landmark);
// The member of exactly that name, or nullopt.
std::optional<LandmarkEnum> LandmarkEnumFromName(std::string_view name);

}  // namespace Plumvale2::Landmarks
