#pragma once

#include "foundation/kx_event.h"

namespace Plumvale2 {

// The legacy consent popup has closed; its answer is stored before this is sent.
class AnswerGDPREvent : public KXUnity::Events::KXEvent {};

}  // namespace Plumvale2
