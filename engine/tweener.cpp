#include "engine/tweener.h"

namespace engine {

void Tweener::Render(double /*time*/, float fraction, bool /*rewind*/) {
  // What the setter writes into may be gone; the manager kills the tween on its next tick.
  if (TargetLost()) return;
  apply_(fraction);
}

}  // namespace engine
