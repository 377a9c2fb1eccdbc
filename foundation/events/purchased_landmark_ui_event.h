#pragma once

#include "foundation/kx_event.h"

// The landmark kinds. Only declared here: the landmarks service defines the members (with this
// underlying type).
enum LandmarkEnum : int;

namespace Plumvale2::Landmarks::UI {

// A landmark level has just been bought on the landmarks screen.
class PurchasedLandmarkUIEvent : public KXUnity::Events::KXEvent {
 public:
  PurchasedLandmarkUIEvent(LandmarkEnum type, int level) : LandmarkType(type), LandmarkLevel(level) {}

  LandmarkEnum LandmarkType;
  int LandmarkLevel;  // the level just bought
};

}  // namespace Plumvale2::Landmarks::UI
