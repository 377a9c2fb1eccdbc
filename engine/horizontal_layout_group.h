#pragma once

#include "engine/layout_group.h"

namespace engine {

// A LayoutGroup that lines its children up left to right.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
