#pragma once

#include "features/power_rain_config.h"

namespace Plumvale2::PowerRain {

// Loads "Configs/PowerRainConfig" from the resources; the file is read on every call.
class PowerRainConfigProvider {
 public:
  static constexpr const char* configsPath = "Configs/PowerRainConfig";

  // std::runtime_error when the asset is missing or malformed (power rain cannot run without
  // it); engine::JsonRecordError for a member of the wrong type.
  static PowerRainConfig GetConfig();
};

}  // namespace Plumvale2::PowerRain
