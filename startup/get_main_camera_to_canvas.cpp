/*
 * Gives the canvas on the same object the main camera once, at start; when either is missing it
 * logs which one and leaves the canvas unchanged.
 */
#include "startup/get_main_camera_to_canvas.h"

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace Plumvale2 {

void GetMainCameraToCanvas::Start() {
  auto* canvas = GetComponent<engine::Canvas>();
  engine::Camera* main = engine::Camera::Main();
  if (canvas == nullptr || main == nullptr) {
    engine::Log::Warning("GetMainCameraToCanvas: " + gameObject()->Name() +
                         (canvas == nullptr ? " has no canvas" : " finds no main camera"));
    return;
  }
  canvas->SetWorldCamera(main);
}

}  // namespace Plumvale2
