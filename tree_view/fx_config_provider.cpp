#include "tree_view/fx_config_provider.h"

#include <stdexcept>
#include <string>

#include "engine/resources.h"
#include "tree_view/tier_transition_animation_config.h"

namespace Plumvale2::Fx {

void FxConfigProvider::Init() {
  const std::string asset = ::Plumvale2::Fx::TierTransitionAnimationConfig::kResourcePath;
  const auto json = engine::Resources::LoadJson(asset);
  if (!json) throw std::runtime_error(asset + ": the configuration asset is missing or not valid JSON");
  tierTransitionAnimationConfig = std::make_shared<const ::Plumvale2::Fx::TierTransitionAnimationConfig>(
      ::Plumvale2::Fx::TierTransitionAnimationConfig::FromJson(*json, asset));
}

}  // namespace Plumvale2::Fx
