#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KorvixGames {

enum class BuildEnvironment { Dev = 0, Prod = 1 };

struct AdNetworkInfo {
  std::string Name;
  bool Active = true;
};

// Per-build settings, from the "BuildConfig" assets. Service secrets are not in the asset: they
// are settings read at run time and never logged.
struct BuildConfig {
  bool IgnoreEmptyFields = false;
  BuildEnvironment Environment = BuildEnvironment::Dev;
  std::vector<std::string> GoogleServicesFiles;
  std::string AdMobAppIdAndroid;
  std::string AdMobAppIdIos;
  std::string MaxInterstitialUnitIdAndroid;
  std::string MaxRewardedUnitIdAndroid;
  std::string MaxInterstitialUnitIdIOS;
  std::string MaxRewardedUnitIdIOS;
  std::string IronSourceAppKeyIOS;
  std::string IronSourceAppKeyAndroid;
  bool AdjustBufferedEvents = false;
  bool AdjustBackgroundEvents = false;
  float AdjustStartDelay = 0;
  bool UseLegacyGDPRFlow = false;
  std::vector<AdNetworkInfo> AdNetworkInfos;

  // The attribution service's credentials: settings "attribution_sdk_key" and
  // "attribution_sdk_secret" (or PLUMVALE_ATTRIBUTION_SDK_KEY / _SECRET); empty when unset.
  std::string SingularSdkKey() const;
  std::string SingularSdkSecret() const;

  // Loaded once from every asset under "BuildConfig" and kept for the process. Throws
  // std::runtime_error when there is none.
  static const BuildConfig& Get();
  // Picks the asset as Get does; exposed for tests.
  static BuildConfig Choose(const std::vector<BuildConfig>& assets);
  static BuildConfig FromJson(const nlohmann::ordered_json& json, const std::string& assetName);
};

}  // namespace KorvixGames
