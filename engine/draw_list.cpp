#include "engine/draw_list.h"

#include "engine/canvas.h"
#include "engine/graphic.h"

namespace engine {

DrawList DrawList::Build() {
  Canvas::ForceUpdateCanvases();
  DrawList list;
  Canvas::ForEachGraphic([&list](Graphic& graphic, const ScreenFrame& frame) {
    detail::RunGuarded([&] { graphic.AppendDrawCommands(list, frame); });
  });
  return list;
}

}  // namespace engine
