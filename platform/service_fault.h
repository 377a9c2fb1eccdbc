#pragma once

#include <optional>
#include <string>

namespace platform {

// The failure selected for a stand-in service: the setting "<service>_fault" (environment
// PLUMVALE_<SERVICE>_FAULT or settings.json), "" when none. Tests select one directly.
class ServiceFault {
 public:
  static std::string Get(const std::string& service);
  static void SetForTests(const std::string& service, std::optional<std::string> fault);
  static void ResetForTests();
};

}  // namespace platform
