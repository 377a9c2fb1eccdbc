#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/timeline_marker_receiver.h"

namespace BreakingNews {

class TimelineController;

// Hands a "ShowDialogueShot" signal's shot (its index into the cut-scene's Shots) to the
// timeline controller.
class SignalReceiverWithShot : public engine::Component, public engine::ITimelineMarkerReceiver {
 public:
  explicit SignalReceiverWithShot(TimelineController* controller) : controller(controller) {}

  void OnMarker(const engine::TimelineMarker& marker) override;

 private:
  engine::Handle<TimelineController> controller;
};

}  // namespace BreakingNews
