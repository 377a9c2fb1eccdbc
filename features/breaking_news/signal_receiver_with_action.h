#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/timeline_marker_receiver.h"

namespace BreakingNews {

class TutorialController;

// Hands a "WaitForEvent" signal's tutorial event to the tutorial controller (the original's
// SignalReceiverWIthAction).
class SignalReceiverWIthAction : public engine::Component, public engine::ITimelineMarkerReceiver {
 public:
  explicit SignalReceiverWIthAction(TutorialController* controller) : controller(controller) {}

  void OnMarker(const engine::TimelineMarker& marker) override;

 private:
  engine::Handle<TutorialController> controller;
};

}  // namespace BreakingNews
