#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
}

namespace Plumvale2::Tree {

// The burst of leaves where a branch was touched: one particle object made from `Prefab` as its
// child when it wakes, moved and played by every Spawn.
class BranchParticleSpawner : public engine::Component {
 public:
  std::string Prefab;

  void Spawn(engine::Vector3 position);
  engine::GameObject* Particle() const { return particle.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::GameObject> particle;
};

}  // namespace Plumvale2::Tree
