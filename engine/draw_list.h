#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/draw_command.h"

namespace engine {

// The picture of the interface as a flat list of commands in draw order (first is bottom).
//
// Build() updates the canvases (Canvas::ForceUpdateCanvases) and draws the world in passes, one
// per camera: the main camera (Camera::Main), then each enabled overlay camera of its stack in
// stack order (one pass of no camera when there is no main camera). The main camera's pass begins
// with the world's SpriteRenderers (of the layers it draws). In each pass come the
// world-space canvases of that pass, projected through their own world camera (a canvas seen
// through an overlay camera is in that camera's pass, any other in the first), then the live
// particles of emitters on no canvas, through the pass's camera, in the order they were enabled
// (none in the pass of no camera). A camera draws only the object layers of its culling mask: a
// canvas by its own object's layer, an emitter by its object's. The screen-space overlay
// canvases come last, over every camera's picture. Graphics append their commands canvas by
// canvas in draw order (see Canvas); live particles are Quads of their colour, one square of
// their size each, and an emitter under a canvas draws after the graphics of its object (before
// its children). The renderer draws the commands in order; the SDL backend builds one in a
// Render-phase hook of its own, the headless backend builds one only when asked.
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
