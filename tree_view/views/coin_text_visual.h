#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sprite.h"
#include "engine/vector.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Plumvale2::Tree {

// A floating text taken from the object pool (the money a touch took, a fruit's "+1", the
// currency-added effect): shown where it is put, it goes back to the pool `lifeTime` seconds of
// game time after it was enabled. Its object carries a world-space canvas seen through the main
// camera, so it can stand anywhere in the world.
class CoinTextVisual : public engine::Component {
 public:
  float lifeTime = 1;
  // The fruit icon of a fruit's "+1"; null for money.
  engine::Handle<engine::Image> fruitIcon;

  void SetTextAndMove(const std::string& text, engine::Vector3 position);
  void SetIcon(const engine::Sprite& sprite);
  // Back to the pool.
  void Destroy();

  const std::string& Shown() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::Text> myText;
};

}  // namespace Plumvale2::Tree
