#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/text.h"

namespace Popups::WelcomeBackManagers {

// One fruit row of the managers' welcome-back popup: the fruit's icon and how many the overseers
// collected.
class ResourceFruitUI final : public engine::Component {
 public:
  ResourceFruitUI(engine::Image* image, engine::Text* quantity) : fruitImage(image), quantityText(quantity) {}

  void Setup(std::string fruitId, int fruitsAmount);
  void UpdateText();
  // The icon of the first fruit configuration with this credit id; none: the image stays as it was.
  void UpdateIcon();

  const std::string& FruitId() const { return fruitId; }
  int FruitsAmount() const { return fruitsAmount; }

 private:
  engine::Handle<engine::Image> fruitImage;
  engine::Handle<engine::Text> quantityText;
  std::string fruitId;
  int fruitsAmount = 0;
};

}  // namespace Popups::WelcomeBackManagers
