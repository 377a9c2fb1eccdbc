#pragma once

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2 {

// Keeps its object at a constant height on screen: an object of unit size covers SizeOnScreen
// pixels wherever it is and however far the main camera zooms. Applied when it starts, each time
// it is enabled after that, and every frame with RunOnUpdate.
class LockToScreenSize : public engine::Component {
 public:
  float SizeOnScreen() const { return sizeOnScreen; }
  void SetSizeOnScreen(float pixels) { sizeOnScreen = pixels; }
  bool RunOnUpdate() const { return runOnUpdate; }
  void SetRunOnUpdate(bool run) { runOnUpdate = run; }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  // The scale stays as it is while the screen has no size or the camera is gone.
  void Apply();

  float sizeOnScreen = 100;
  bool runOnUpdate = false;
  engine::Handle<engine::Camera> mainCamera;
  bool isStarted = false;
};

}  // namespace Plumvale2
