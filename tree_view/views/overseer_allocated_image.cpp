#include "tree_view/views/overseer_allocated_image.h"

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"

namespace Plumvale2::Tree {

void OverseerAllocatedImage::LateUpdate() {
  // Without the camera a press would be read in the canvas's own units and land nowhere.
  engine::Camera* camera = engine::Camera::Main();
  auto* canvas = GetComponentInChildren<engine::Canvas>(true);
  if (canvas != nullptr && camera != nullptr && canvas->WorldCamera() != camera) canvas->SetWorldCamera(camera);
}

}  // namespace Plumvale2::Tree
