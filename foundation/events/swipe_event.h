#pragma once

#include "foundation/kx_event.h"

namespace Plumvale2::Events {

// A valid swipe of one finger in one frame; sent without an object.
class SwipeEvent : public KXUnity::Events::KXEvent {};

}  // namespace Plumvale2::Events
