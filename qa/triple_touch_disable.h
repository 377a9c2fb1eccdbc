#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
}

namespace QAToolsPanel {

// Three presses in screen corners within timeWindow seconds of game time flip objectsToToggle
// between active and inactive (the QA button hides this way for screenshots).
class TripleTouchDisable final : public engine::Component {
 public:
  float firstTouchTimeStamp = 0;
  int touchCount = 0;
  float cornerTolerance = 0.1f;
  float timeWindow = 0.5f;
  std::vector<engine::GameObject*> objectsToToggle;

  // One press at `position` (screen pixels) at game time `now`; the frame's rule, public for tests.
  void Press(engine::Vector2 position, float screenWidth, float screenHeight, float now);

 protected:
  void Update() override;
};

}  // namespace QAToolsPanel
