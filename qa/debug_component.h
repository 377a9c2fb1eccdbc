#pragma once

#include "engine/component.h"

// Marks an object that exists for testers only. Outside a development build the object destroys
// itself as soon as it is created (the code stays linked; the object never shows).
class DebugComponent final : public engine::Component {
 protected:
  void Awake() override;
};
