#pragma once

#include <optional>

#include "storage/i_credits_config_provider.h"

namespace KorvixGames {

// The one "CreditConfig" asset of the resources: the record CreditConfig.json, or a single record
// in the folder CreditConfig/ (as a resource path names either a file or a folder). Loaded on
// the first request and kept. Main thread only.
class ResourcesCreditsConfigProvider final : public ICreditsConfigProvider {
 public:
  static constexpr const char* kResourcePath = "CreditConfig";

  // Throws std::runtime_error when no asset or more than one is found.
  const CreditConfig& GetCreditsConfig() override;

 private:
  std::optional<CreditConfig> config;
};

}  // namespace KorvixGames
