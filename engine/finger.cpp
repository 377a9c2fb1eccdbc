/*
 * Turns a finger's screen position into a world ray or point through a camera, falling back to the
 * main one if none is given.
 */
#include "engine/finger.h"

#include <string>

#include "engine/camera.h"
#include "engine/log.h"

namespace engine {
namespace {

const Camera* Resolve(const Camera* camera, const char* what) {
  if (camera == nullptr) camera = Camera::Main();
  if (camera == nullptr) Log::Error(std::string("Finger::") + what + ": no camera given and no main camera");
  return camera;
}

}  // namespace

Ray Finger::GetRay(const Camera* camera) const {
  camera = Resolve(camera, "GetRay");
  // Resolve has already logged the error, so the caller just gets a default value.
  if (camera == nullptr) return {};
  return camera->ScreenPointToRay(ScreenPosition);
}

Vector3 Finger::GetWorldPosition(float distance, const Camera* camera) const {
  camera = Resolve(camera, "GetWorldPosition");
  if (camera == nullptr) return {};
  return camera->ScreenToWorldPoint({ScreenPosition.x, ScreenPosition.y, distance});
}

}  // namespace engine
