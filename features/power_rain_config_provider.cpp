/*
 * Loads the power rain asset and parses it, using its path both to find it and to name it in
 * errors; an absent asset throws instead of yielding defaults.
 */
#include "features/power_rain_config_provider.h"

#include <stdexcept>
#include <string>

#include "engine/resources.h"

namespace Plumvale2::PowerRain {

PowerRainConfig PowerRainConfigProvider::GetConfig() {
  const auto json = engine::Resources::LoadJson(configsPath);
  if (!json)
    throw std::runtime_error(std::string("Could not find any PowerRainConfig at \"") + configsPath +
                             "\". Create a config asset at the resources folder.");
  return PowerRainConfig::FromJson(*json, configsPath);
}

}  // namespace Plumvale2::PowerRain
