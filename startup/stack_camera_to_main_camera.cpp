/*
 * On enabling, puts the object's own camera on the main camera's stack, and on disabling takes it
 * off that same camera, even if another is the main one by then.
 */
#include "startup/stack_camera_to_main_camera.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace Plumvale2 {

void StackCameraToMainCamera::OnEnable() {
  myCamera = GetComponent<engine::Camera>();
  engine::Camera* main = engine::Camera::Main();
  if (!myCamera || main == nullptr || main == myCamera.Get()) {
    engine::Log::Warning("StackCameraToMainCamera: " + gameObject()->Name() +
                         (myCamera ? " finds no main camera to stack on" : " has no camera"));
    return;
  }
  main->AddToStack(myCamera.Get());
  stackedOn = main;
}

void StackCameraToMainCamera::OnDisable() {
  // Empty if OnEnable stacked nothing.
  if (engine::Camera* main = stackedOn.Get()) main->RemoveFromStack(myCamera.Get());
  stackedOn.Reset();
}

}  // namespace Plumvale2
