#pragma once

// The two ways code builds an interface element under a parent: placed and sized, or covering it.

#include <string>

#include "engine/vector.h"

namespace engine {

class GameObject;

namespace ui {

// A child element of `size`, centred at `position` from its parent's centre.
GameObject* Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size);
// A child element covering its parent whole.
GameObject* Stretched(const std::string& name, GameObject* parent);

}  // namespace ui
}  // namespace engine
