#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

// Marks an object that exists for testers only. Outside a development build the object destroys
// itself as soon as it is created (the code stays linked; the object never shows).
class DebugComponent final : public engine::Component {
 public:
  // Every marker that has woken and still exists, on active objects or not, in the order they
  // woke. The bug report's screenshot hides their objects; a marker on an object that never woke
  // has never been shown.
  static std::vector<engine::Handle<DebugComponent>> AwakeMarkers();

 protected:
  void Awake() override;
};
