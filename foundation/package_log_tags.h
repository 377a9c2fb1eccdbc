/*
 * Defines the package log tags and their conversion to and from names, where unknown input gives
 * an empty result instead of an exception.
 */
#pragma once

#include <optional>
#include <string_view>

namespace KorvixGames {

enum class PackageLogTags {
  Ads = 0,
  Analytics = 1,
  Audio = 2,
  Database = 3,
  Facebook = 4,
  Localization = 5,
  IAP = 6,
  KXCredits = 7,
  Firebase = 8,
  Webview = 9,
  RemoteConfig = 10,
  Storage = 11,
  DLC = 12,
  SavedState = 13,
};

std::string_view PackageLogTagName(PackageLogTags tag);
std::optional<PackageLogTags> PackageLogTagFromName(std::string_view name);

}  // namespace KorvixGames
