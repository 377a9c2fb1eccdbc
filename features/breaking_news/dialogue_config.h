#pragma once

#include <vector>

#include "features/breaking_news/dialogue.h"

namespace BreakingNews {

// One shot: the lines said while the timeline waits.
struct DialogueConfig {
  std::vector<Dialogue> Dialogues;
};

}  // namespace BreakingNews
