#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input.h"

namespace app {

// Pointer and key events by frame, read from a JSON file for `plumvale2 --input FILE`:
//
//   {"events": [
//     {"frame": 30, "type": "pointer_down", "pointer": 0, "x": 0.5, "y": 0.4},
//     {"frame": 31, "type": "pointer_up", "x": 0.5, "y": 0.4},
//     {"frame": 90, "type": "key_down", "key": "Escape"}]}
//
// "frame" counts from 0 (the first frame the game runs); positions are fractions of the screen,
// origin bottom-left, y up, so a script plays the same in the window and headless; "pointer"
// defaults to 0 (the mouse). Types: pointer_down, pointer_move, pointer_up, key_down, key_up.
// "key" is the engine's name of the key (engine::KeyCodeName): "Escape", "Q", "Alpha7", "F12".
class InputScript {
 public:
  struct Event {
    long frame = 0;
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } kind = Kind::PointerDown;
    int pointer = 0;
    engine::Vector2 position;  // fractions of the screen
    engine::KeyCode key = engine::KeyCode::None;
  };

  // Throws std::runtime_error naming the file, the event and the member at fault.
  static InputScript Load(const std::filesystem::path& file);
  static InputScript Parse(const std::string& text, const std::string& source);

  // Hands the events of `frame` to engine::Input, before the frame runs.
  void Apply(long frame);

  const std::vector<Event>& Events() const { return events; }

 private:
  std::vector<Event> events;  // by frame, in file order within a frame
  std::size_t next = 0;
};

}  // namespace app
