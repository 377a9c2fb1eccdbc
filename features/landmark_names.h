/*
 * Holds the landmark names as constants for the enum's name table; since those names also form
 * stored row ids and product ids, a changed spelling no longer matches existing data.
 */
#pragma once

// The landmarks' names, as LandmarkEnum's members spell them.
struct LandmarkNames {
  static constexpr const char* BLIMP = "Blimp";
  static constexpr const char* CASTLE = "Castle";
  static constexpr const char* MANSION = "Mansion";
  static constexpr const char* MOUNTAIN = "Mountain";
  static constexpr const char* POOL = "Pool";
  static constexpr const char* STATION = "Station";
  static constexpr const char* STATUE = "Statue";
  static constexpr const char* TOWER = "Tower";
  static constexpr const char* YACHT = "Yacht";
};
