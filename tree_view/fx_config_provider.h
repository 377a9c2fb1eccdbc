#pragma once

#include "tree_view/i_fx_config_provider.h"

namespace Plumvale2::Fx {

class FxConfigProvider final : public IFxConfigProvider {
 public:
  FxConfigProvider() = default;
  // Throws std::runtime_error naming the asset and field on a bad or missing config.
  void Init() override;
  void Reset() override {}
};

}  // namespace Plumvale2::Fx
