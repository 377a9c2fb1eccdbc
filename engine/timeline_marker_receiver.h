#pragma once

#include "engine/timeline_asset.h"

namespace engine {

// Components implementing this on a marker track's bound object (or on the player's object)
// receive each marker of the track as playback crosses it.
class ITimelineMarkerReceiver {
 public:
  virtual ~ITimelineMarkerReceiver() = default;
  virtual void OnMarker(const TimelineMarker& marker) = 0;
};

}  // namespace engine
