#pragma once

#include "features/landmark_enum.h"
#include "foundation/kx_event.h"

namespace Plumvale2::Landmarks::UI {

// A landmark level was just bought on the landmarks screen.
class PurchasedLandmarkUIEvent : public KXUnity::Events::KXEvent {
 public:
  PurchasedLandmarkUIEvent(LandmarkEnum landmarkType, int landmarkLevel)
      : LandmarkType(landmarkType), LandmarkLevel(landmarkLevel) {}
  LandmarkEnum LandmarkType;
  int LandmarkLevel;
};

}  // namespace Plumvale2::Landmarks::UI
