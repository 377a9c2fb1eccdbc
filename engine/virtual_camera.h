#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {

class GameObject;

// A place the main camera can be put by its CameraBrain. Switching it on or off (the component
// or its object) is how a scene chooses views; among the live ones the brain shows the one with
// the highest priority, and of equal ones the one switched on last.
class VirtualCamera : public Component {
 public:
  ~VirtualCamera() override;

  // Default 10.
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  // Half the view's height in world units; default 5.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // With a target, the view is centred on the target's x and y plus the offset, at this
  // object's z; without one (or once the target is destroyed), at this object's position.
  GameObject* Follow() const { return follow_.Get(); }
  void SetFollow(GameObject* target) { follow_ = target; }
  Vector2 FollowOffset() const { return followOffset_; }
  void SetFollowOffset(Vector2 offset) { followOffset_ = offset; }

  // Where the camera stands while this one is shown.
  Vector3 ViewPosition() const;

  // Live virtual cameras, in the order they were switched on.
  static const std::vector<VirtualCamera*>& Live();
  // Higher means switched on later.
  std::uint64_t ActivationOrder() const { return activationOrder_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int priority_ = 10;
  float orthographicSize_ = 5;
  Handle<GameObject> follow_;
  Vector2 followOffset_;
  std::uint64_t activationOrder_ = 0;
};

}  // namespace engine
