#pragma once

#include "engine/animation_clip.h"

namespace engine {

// Components on an animator's object that implement this receive the named events of the
// clips it plays (for example "ClosePopup" at the end of a closing animation).
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
