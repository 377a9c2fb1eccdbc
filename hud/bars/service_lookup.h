#pragma once

#include <memory>
#include <string>

#include "engine/log.h"
#include "foundation/game_services.h"

namespace Plumvale2::Hud {

// A service a bar looks up; a missing one is one error line naming who asked and what is skipped.
template <typename T>
std::shared_ptr<T> LookupService(const char* who, const char* service, const char* skipped) {
  auto found = ServiceLocator::GameServices::GetService<T>();
  if (!found) engine::Log::Error(std::string(who) + ": " + service + " is not registered; " + skipped + " skipped");
  return found;
}

}  // namespace Plumvale2::Hud
