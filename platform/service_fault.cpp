/*
 * Looks up the fault chosen for a service, letting an override set by a test win over the setting.
 * A mutex guards the shared override map.
 */
#include "platform/service_fault.h"

#include <map>
#include <mutex>

#include "engine/settings.h"

namespace platform {

namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::string>& Overrides() {
  static std::map<std::string, std::string> overrides;
  return overrides;
}

}  // namespace

std::string ServiceFault::Get(const std::string& service) {
  {
    // The inner block releases the lock before the settings are read, so that lookup does not run
    // under this mutex.
    const std::lock_guard lock(Mutex());
    const auto it = Overrides().find(service);
    if (it != Overrides().end()) return it->second;
  }
  return engine::Settings::Get(service + "_fault").value_or("");
}

void ServiceFault::SetForTests(const std::string& service, std::optional<std::string> fault) {
  const std::lock_guard lock(Mutex());
  if (fault) {
    Overrides()[service] = *fault;
  } else {
    Overrides().erase(service);
  }
}

void ServiceFault::ResetForTests() {
  const std::lock_guard lock(Mutex());
  Overrides().clear();
}

}  // namespace platform
