#pragma once

#include "engine/layout_group.h"

namespace engine {

// A LayoutGroup that stacks its children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
