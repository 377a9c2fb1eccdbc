#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/draw_command.h"

namespace engine {

// The picture of the interface as a flat list of commands in draw order (first is bottom).
//
// Build() first draws the world's SpriteRenderers through Camera::Main() (none, not seen), then
// updates the canvases (Canvas::ForceUpdateCanvases) and walks them in draw order (see
// Canvas); each graphic appends its commands. World-space canvases come out projected through
// their camera. Live particles are Quads of their colour, one square of their size each: an
// emitter under a canvas draws after the graphics of its object (before its children); emitters
// on no canvas are seen through Camera::Main() (nothing without one) and draw, in the order they
// were enabled, after the world-space canvases and before the overlay ones. The renderer draws the commands in order; the SDL backend builds
// one in a Render-phase hook of its own, the headless backend builds one only when asked.
class DrawList {
 public:
  static DrawList Build();

  void Add(DrawCommand command) { commands_.push_back(std::move(command)); }
  const std::vector<DrawCommand>& Commands() const { return commands_; }
  std::size_t Size() const { return commands_.size(); }
  bool Empty() const { return commands_.empty(); }
  auto begin() const { return commands_.begin(); }
  auto end() const { return commands_.end(); }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace engine
