#pragma once

#include "foundation/kx_event.h"

namespace BreakingNews {

// The cut-scene dialogue has ended; sent without an object.
class DialogueEndedEvent : public KXUnity::Events::KXEvent {};

}  // namespace BreakingNews
