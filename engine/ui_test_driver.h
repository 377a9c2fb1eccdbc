#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/vector.h"

namespace engine {

class TestHarness;

// Works the interface as a player would, for tests. Each action injects pointer events into the
// event system, then steps one frame of the harness (so handlers run in the Input phase), or,
// without a harness, only has the event system process them.
class UiTestDriver {
 public:
  static constexpr int kPointerId = 0;

  explicit UiTestDriver(TestHarness* harness = nullptr) : harness_(harness) {}

  // Presses and releases at the centre of the first active, enabled, interactable Button on an
  // object named `name` (canvases in draw order, depth first). False, with the reason logged as
  // an error, when there is none, when its centre is off the screen or when another element
  // would take the click there (a popup over it).
  [[nodiscard]] bool ClickButton(std::string_view name);
  // The shown text (markup removed) of the first active, enabled Text on an object named `name`;
  // nullopt when there is none.
  std::optional<std::string> ReadText(std::string_view name) const;
  // Presses and releases at a screen point.
  void TapScreen(Vector2 screenPos);

 private:
  void Deliver();

  TestHarness* harness_;
};

}  // namespace engine
