#pragma once

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/component.h"
#include "engine/object.h"
#include "foundation/game_services.h"

namespace Plumvale2::QATool {

// What a command needs and did not find is named in an error; the command then does nothing.
inline void ReportMissing(const std::string& command, const std::string& what) {
  engine::Log::Error("QATools: " + command + " needs " + what + "; nothing was done");
}

// The service registered under T, or null after ReportMissing.
template <class T>
std::shared_ptr<T> Need(const std::string& command, const std::string& what) {
  auto service = ServiceLocator::GameServices::GetService<T>();
  if (!service) ReportMissing(command, what);
  return service;
}

// The first live object of the scene that offers T (an interface a screen implements), or null
// after ReportMissing.
template <class T>
T* NeedInScene(const std::string& command, const std::string& what) {
  T* found = engine::Object::FindObjectOfType<T>();
  if (!found) ReportMissing(command, what);
  return found;
}

}  // namespace Plumvale2::QATool
