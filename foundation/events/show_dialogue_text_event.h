#pragma once

#include <string>

#include "foundation/kx_event.h"

namespace BreakingNews {

// One line of cut-scene dialogue to show.
class ShowDialogueTextEvent : public KXUnity::Events::KXEvent {
 public:
  std::string DialogueText;   // localization key
  std::string DialogueActor;  // scene tag of the actor who speaks
  int DialogueDelay = 0;      // seconds to wait after the line has been shown
  bool PopBalloonFirst = false;
};

}  // namespace BreakingNews
