#pragma once

#include <memory>

#include "tree_view/i_fx_config_provider.h"

namespace Plumvale2::Fx {

class FxConfigProvider final : public IFxConfigProvider {
 public:
  FxConfigProvider() = default;
  // Disposal forgets the configuration, as Reset does.
  ~FxConfigProvider() override = default;

  // Qualified because the method has the type's name.
  std::shared_ptr<const ::Plumvale2::Fx::TierTransitionAnimationConfig> TierTransitionAnimationConfig() const override {
    return tierTransitionAnimationConfig;
  }
  // Loads "Configs/Fx/TierTransitionAnimationConfig". A missing or malformed asset, or a bad
  // value, throws std::runtime_error naming the asset (and the member) and keeps what was loaded.
  void Init() override;
  void Reset() override { tierTransitionAnimationConfig.reset(); }

 private:
  std::shared_ptr<const ::Plumvale2::Fx::TierTransitionAnimationConfig> tierTransitionAnimationConfig;
};

}  // namespace Plumvale2::Fx
