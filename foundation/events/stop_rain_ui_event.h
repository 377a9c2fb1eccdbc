#pragma once

#include "foundation/kx_event.h"

namespace Plumvale2::PowerRain::UI {

// Declared for the end of a rain; nothing sends or listens to it yet.
class StopRainUIEvent : public KXUnity::Events::KXEvent {};

}  // namespace Plumvale2::PowerRain::UI
