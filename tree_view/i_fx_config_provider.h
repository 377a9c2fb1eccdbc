#pragma once

#include <memory>

namespace Plumvale2::Fx {

class TierTransitionAnimationConfig;

// The effects' configuration, loaded once by start-up (registered under this interface).
class IFxConfigProvider {
 public:
  virtual ~IFxConfigProvider() = default;

  // Null until Init has loaded it, and again after Reset. Qualified because the method has the
  // type's name.
  virtual std::shared_ptr<const ::Plumvale2::Fx::TierTransitionAnimationConfig> TierTransitionAnimationConfig()
      const = 0;
  virtual void Init() = 0;
  virtual void Reset() = 0;
};

}  // namespace Plumvale2::Fx
