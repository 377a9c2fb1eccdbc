#include "foundation/game_services.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace ServiceLocator {
namespace {

// Built on first use, so a service looked up during static initialisation finds a ready map.
std::unordered_map<std::type_index, std::shared_ptr<void>>& ServiceMap() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
  return map;
}

// The type as written in the source ("KorvixGames::ICredits"), not its mangled name.
std::string ReadableName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

void GameServices::Clear() {
  // Swapped out first: a service's destructor may still look something up.
  auto dropped = std::exchange(ServiceMap(), {});
}

void GameServices::Store(std::type_index type, std::shared_ptr<void> service) {
  // The replaced service dies only once the map holds its successor.
  std::shared_ptr<void> previous = std::exchange(ServiceMap()[type], std::move(service));
}

std::shared_ptr<void> GameServices::Find(std::type_index type) {
  const auto& map = ServiceMap();
  const auto found = map.find(type);
  return found == map.end() ? nullptr : found->second;
}

void GameServices::Remove(std::type_index type) {
  auto& map = ServiceMap();
  const auto found = map.find(type);
  if (found == map.end()) return;
  std::shared_ptr<void> removed = std::move(found->second);
  map.erase(found);
}

void GameServices::ThrowMissing(const std::type_info& type) {
  throw std::logic_error("No service is registered under " + ReadableName(type));
}

}  // namespace ServiceLocator
