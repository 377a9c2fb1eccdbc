/*
 * Turns the JSON assets under "BuildConfig" into the one configuration the process uses. Get loads
 * the assets, converts them with FromJson, lets Choose pick one and hands out the same object from
 * then on. The two credential getters bypass the assets and query the settings on every call, so
 * they can change while the configuration stays fixed.
 */
#include "foundation/build_config.h"

#include <stdexcept>

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings.h"

namespace KorvixGames {

std::string BuildConfig::SingularSdkKey() const { return engine::Settings::Get("attribution_sdk_key").value_or(""); }

std::string BuildConfig::SingularSdkSecret() const {
  return engine::Settings::Get("attribution_sdk_secret").value_or("");
}

BuildConfig BuildConfig::FromJson(const nlohmann::ordered_json& json, const std::string& assetName) {
  engine::JsonFields fields(json, assetName);
  BuildConfig c;
  fields.Read("IgnoreEmptyFields", c.IgnoreEmptyFields);
  // The enum is read through an int so that its range can be checked before the cast; 7, for
  // example, is reported by Fail instead of becoming a value that is neither Dev nor Prod.
  int environment = static_cast<int>(c.Environment);
  fields.Read("Environment", environment);
  if (environment != 0 && environment != 1) fields.Fail("Environment", "expected 0 (Dev) or 1 (Prod)");
  c.Environment = static_cast<BuildEnvironment>(environment);
  fields.ReadArray("GoogleServicesFiles", c.GoogleServicesFiles,
                   [](const nlohmann::ordered_json& element, const std::string& name) {
                     // Without this check, get<std::string>() would throw the JSON library's own
                     // type error, which does not name the element.
                     if (!element.is_string()) throw engine::JsonRecordError(name + ": expected a string");
                     return element.get<std::string>();
                   });
  fields.Read("AdMobAppIdAndroid", c.AdMobAppIdAndroid);
  fields.Read("AdMobAppIdIos", c.AdMobAppIdIos);
  fields.Read("MaxInterstitialUnitIdAndroid", c.MaxInterstitialUnitIdAndroid);
  fields.Read("MaxRewardedUnitIdAndroid", c.MaxRewardedUnitIdAndroid);
  fields.Read("MaxInterstitialUnitIdIOS", c.MaxInterstitialUnitIdIOS);
  fields.Read("MaxRewardedUnitIdIOS", c.MaxRewardedUnitIdIOS);
  fields.Read("IronSourceAppKeyIOS", c.IronSourceAppKeyIOS);
  fields.Read("IronSourceAppKeyAndroid", c.IronSourceAppKeyAndroid);
  fields.Read("AdjustBufferedEvents", c.AdjustBufferedEvents);
  fields.Read("AdjustBackgroundEvents", c.AdjustBackgroundEvents);
  fields.Read("AdjustStartDelay", c.AdjustStartDelay);
  fields.Read("UseLegacyGDPRFlow", c.UseLegacyGDPRFlow);
  fields.ReadArray("AdNetworkInfos", c.AdNetworkInfos,
                   [](const nlohmann::ordered_json& element, const std::string& name) {
                     engine::JsonFields info(element, name);
                     AdNetworkInfo network;
                     info.Read("Name", network.Name);
                     info.Read("Active", network.Active);
                     return network;
                   });
  return c;
}

BuildConfig BuildConfig::Choose(const std::vector<BuildConfig>& assets) {
  if (assets.empty())
    throw std::runtime_error("Could not find any BuildConfig. Create a config asset at the resources folder.");
  // A lone asset is used whatever its environment, and without the warning below.
  if (assets.size() == 1) return assets.front();
  // Searching from the back makes the last Dev asset win: Dev a, Prod b, Dev c, Prod d gives c.
  for (auto it = assets.rbegin(); it != assets.rend(); ++it)
    if (it->Environment == BuildEnvironment::Dev) return *it;
  engine::Log::Warning("BuildConfig: several assets and none for development; using the last one");
  return assets.back();
}

const BuildConfig& BuildConfig::Get() {
  // The initializer runs once even when first calls race. If it throws, the static stays unset and
  // the next call loads the assets again.
  static const BuildConfig config = [] {
    std::vector<BuildConfig> assets;
    for (const auto& [name, json] : engine::Resources::LoadAll("BuildConfig")) {
      assets.push_back(FromJson(json, "BuildConfig/" + name));
    }
    return Choose(assets);
  }();
  return config;
}

}  // namespace KorvixGames
