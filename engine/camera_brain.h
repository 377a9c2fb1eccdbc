#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {

class Camera;
class VirtualCamera;

// Sits beside a Camera and puts it where the live virtual camera says, in Start and in every
// LateUpdate. The live one is the highest priority among the virtual cameras switched on (ties:
// the one switched on last). When it changes, position and orthographic size move from where the
// camera stood to the new view over BlendTime() seconds of scaled time on an ease-in-out curve
// (3t² - 2t³), following the new view if it moves; a view after none, and any change while the
// blend time is 0, is a cut. A change during a blend starts a new blend from the current place.
// With no virtual camera switched on, the camera stays where it is.
class CameraBrain : public Component {
 public:
  // Seconds; default 2.
  float BlendTime() const { return blendTime_; }
  void SetBlendTime(float seconds) { blendTime_ = seconds; }

  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  // Share of the blend time gone, 0 to 1 (1 when not blending).
  float BlendProgress() const;

  // Raised when the live virtual camera changes: (incoming, outgoing); outgoing is null for
  // the first, incoming is null when the last one was switched off.
  Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Refresh(double dt);
  static VirtualCamera* ChooseLive();

  float blendTime_ = 2;
  Handle<VirtualCamera> active_;
  bool blending_ = false;
  double elapsed_ = 0;
  Vector3 fromPosition_;
  float fromSize_ = 0;
  bool warnedNoCamera_ = false;
};

}  // namespace engine
