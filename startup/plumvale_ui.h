#pragma once

#include <string_view>

#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
}

namespace Plumvale2 {

// Holds the game scene's world-space canvas, where the tree's views put their world labels.
class PlumvaleUI : public engine::Component {
 public:
  engine::Canvas* WorldSpaceCanvas() const { return worldSpaceCanvas.Get(); }
  void SetWorldSpaceCanvas(engine::Canvas* canvas) { worldSpaceCanvas = canvas; }

  // An instance of the template (engine::Templates) under the world-space canvas, at the world
  // position, unrotated. Null, with an error logged, without a canvas or for an unknown template.
  engine::GameObject* InstantiateOnWorldCanvas(std::string_view templateName, engine::Vector3 position) const;

 private:
  engine::Handle<engine::Canvas> worldSpaceCanvas;
};

}  // namespace Plumvale2
