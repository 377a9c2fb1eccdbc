#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/log.h"
#include "foundation/game_services.h"

namespace Plumvale2::FeaturesUI {

// The service registered under T, or null after one warning naming what goes without it.
template <class T>
std::shared_ptr<T> LookupService(const char* who, const char* interfaceName, const char* effect) {
  auto service = ServiceLocator::GameServices::GetService<T>();
  if (!service)
    engine::Log::Warning(std::string(who) + ": no " + interfaceName + " is registered; " + effect + " is skipped.");
  return service;
}

// part / whole within [0, 1]; a whole not above 0 (or anything not finite) is `empty`.
inline float FillOf(double part, double whole, float empty = 0) {
  if (!(whole > 0) || !std::isfinite(part) || !std::isfinite(whole)) return empty;
  const double fill = part / whole;
  return static_cast<float>(fill < 0 ? 0 : fill > 1 ? 1 : fill);
}

}  // namespace Plumvale2::FeaturesUI
