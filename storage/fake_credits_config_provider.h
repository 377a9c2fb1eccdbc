#pragma once

// Test double (header only, so it stays out of the library).

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "storage/i_credits_config_provider.h"

namespace plumtest {

// Hands out the configuration it was given; with a `failure` it throws that message instead, as
// the resources provider does when there is no configuration asset.
class FakeCreditsConfigProvider final : public KorvixGames::ICreditsConfigProvider {
 public:
  explicit FakeCreditsConfigProvider(KorvixGames::CreditConfig config = {}) : config(std::move(config)) {}

  const KorvixGames::CreditConfig& GetCreditsConfig() override {
    if (failure) throw std::runtime_error(*failure);
    return config;
  }

  KorvixGames::CreditConfig config;
  std::optional<std::string> failure;
};

}  // namespace plumtest
