/*
 * Lets code prepare and reset a provider without knowing its concrete type.
 */
#pragma once

namespace Plumvale2::Fx {

class IFxConfigProvider {
 public:
  virtual ~IFxConfigProvider() = default;
  virtual void Init() = 0;
  virtual void Reset() = 0;
};

}  // namespace Plumvale2::Fx
