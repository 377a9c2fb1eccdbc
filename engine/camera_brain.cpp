/*
 * Keeps a Camera's place and size in step with one chosen virtual camera. Start and LateUpdate
 * both end in Refresh, which compares the present choice with the handle kept from the call
 * before, starts or advances a blend, writes the view and raises the event last. Between calls it
 * remembers that handle, the elapsed time, and the place and size the blend left from.
 */
#include "engine/camera_brain.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/virtual_camera.h"

namespace engine {

float CameraBrain::BlendProgress() const {
  if (!blending_ || blendTime_ <= 0) return 1;
  return std::min(static_cast<float>(elapsed_ / blendTime_), 1.0f);
}

void CameraBrain::Start() { Refresh(0); }

void CameraBrain::LateUpdate() { Refresh(Time::DeltaTime()); }

VirtualCamera* CameraBrain::ChooseLive() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : VirtualCamera::Live()) {
    if (best == nullptr || v->Priority() > best->Priority() ||
        (v->Priority() == best->Priority() && v->ActivationOrder() > best->ActivationOrder()))
      best = v;
  }
  return best;
}

void CameraBrain::Refresh(double dt) {
  Camera* camera = GetComponent<Camera>();
  if (camera == nullptr) {
    if (!warnedNoCamera_) Log::Error("CameraBrain on '" + gameObject()->Name() + "': no Camera on the object");
    warnedNoCamera_ = true;
    return;
  }
  Transform& t = camera->gameObject()->GetTransform();
  VirtualCamera* live = ChooseLive();
  // Identity, not liveness: a live camera that was destroyed still counts as a change.
  const bool changed = !(Handle<VirtualCamera>(live) == active_);
  VirtualCamera* outgoing = active_.Get();
  // Compared with an empty handle, not through Get(), so a view whose camera was destroyed still
  // counts and the next one blends in.
  const bool hadView = !(active_ == Handle<VirtualCamera>());

  if (changed) {
    active_ = live;
    elapsed_ = 0;
    blending_ = live != nullptr && hadView && blendTime_ > 0;
    // Read before the writes below, so a change in mid-blend leaves from the half-way place. This
    // frame's dt is not added: the blend begins at exactly 0.
    fromPosition_ = t.Position();
    fromSize_ = camera->OrthographicSize();
  } else if (blending_) {
    elapsed_ += dt;
    // Frame times summed never land exactly on the blend time; a microsecond short is done.
    if (elapsed_ >= blendTime_ - 1e-6) blending_ = false;
  }

  if (live != nullptr) {
    Vector3 position = live->ViewPosition();
    float size = live->OrthographicSize();
    if (blending_) {
      const auto x = static_cast<float>(std::min(elapsed_ / blendTime_, 1.0));
      // At a quarter of the time, x = 0.25, this is 0.0625 * 2.5 = 0.15625.
      const float eased = x * x * (3 - 2 * x);
      position = Vector3::Lerp(fromPosition_, position, eased);
      size = fromSize_ + (size - fromSize_) * eased;
    }
    t.SetPosition(position);
    camera->SetOrthographicSize(size);
  }

  if (changed) OnCameraActivated.Invoke(live, outgoing);
}

}  // namespace engine
