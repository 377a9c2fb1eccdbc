#pragma once

#include <string>

namespace engine {

// A reference to a picture by name; the renderer resolves the name to a texture. An empty name
// is no sprite.
struct Sprite {
  std::string name;

  bool Empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

}  // namespace engine
