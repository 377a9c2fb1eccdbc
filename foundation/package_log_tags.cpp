/*
 * Converts between package tags and their names through one table, searched linearly in both
 * directions.
 */
#include "foundation/package_log_tags.h"

#include <array>
#include <utility>

namespace KorvixGames {
namespace {

// The size is written by hand, so a new enumerator needs a row here and a higher count.
constexpr std::array<std::pair<PackageLogTags, std::string_view>, 14> kNames{{
    {PackageLogTags::Ads, "Ads"},
    {PackageLogTags::Analytics, "Analytics"},
    {PackageLogTags::Audio, "Audio"},
    {PackageLogTags::Database, "Database"},
    {PackageLogTags::Facebook, "Facebook"},
    {PackageLogTags::Localization, "Localization"},
    {PackageLogTags::IAP, "IAP"},
    {PackageLogTags::KXCredits, "KXCredits"},
    {PackageLogTags::Firebase, "Firebase"},
    {PackageLogTags::Webview, "Webview"},
    {PackageLogTags::RemoteConfig, "RemoteConfig"},
    {PackageLogTags::Storage, "Storage"},
    {PackageLogTags::DLC, "DLC"},
    {PackageLogTags::SavedState, "SavedState"},
}};

}  // namespace

// A value without a row gives an empty view.
std::string_view PackageLogTagName(PackageLogTags tag) {
  for (const auto& [value, name] : kNames)
    if (value == tag) return name;
  return {};
}

// The match is exact, including case: "IAP" is found, "iap" gives nullopt.
std::optional<PackageLogTags> PackageLogTagFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace KorvixGames
