/*
 * Creates template instances as children of the world-space canvas and cancels out the canvas's
 * own turn, so that callers place them in plain world terms.
 */
#include "startup/plumvale_ui.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"

namespace Plumvale2 {

engine::GameObject* PlumvaleUI::InstantiateOnWorldCanvas(std::string_view templateName,
                                                         engine::Vector3 position) const {
  engine::Canvas* canvas = worldSpaceCanvas.Get();
  if (canvas == nullptr) {
    engine::Log::Error("PlumvaleUI: no world-space canvas for " + std::string(templateName));
    return nullptr;
  }
  engine::GameObject* instance = engine::Templates::Instantiate(templateName, canvas->gameObject());
  if (instance == nullptr) return nullptr;
  engine::Transform& t = instance->GetTransform();
  // Unrotated in the world, whatever the canvas's turn.
  t.SetLocalRotation(-canvas->gameObject()->GetTransform().Rotation());
  // A world position, so the canvas's own does not add to it: under a canvas at (10, 20, 0), (1,
  // 2, 3) stays (1, 2, 3).
  t.SetPosition(position);
  return instance;
}

}  // namespace Plumvale2
