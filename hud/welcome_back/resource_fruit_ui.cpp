/*
 * Setup stores a fruit's id and amount, then writes the amount as text and searches the fruit
 * configurations for the matching icon; a text or image that is gone skips only its own half.
 */
#include "hud/welcome_back/resource_fruit_ui.h"

#include <exception>
#include <string>
#include <utility>

#include "economy/tree_configs_provider.h"
#include "engine/log.h"

namespace Popups::WelcomeBackManagers {

void ResourceFruitUI::Setup(std::string id, int amount) {
  fruitId = std::move(id);
  fruitsAmount = amount;
  UpdateText();
  UpdateIcon();
}

void ResourceFruitUI::UpdateText() {
  if (auto* t = quantityText.Get()) t->SetText(std::to_string(fruitsAmount));
}

void ResourceFruitUI::UpdateIcon() {
  auto* image = fruitImage.Get();
  if (image == nullptr) return;
  // A failure to read the configurations is logged here, so the row keeps its count and the popup
  // goes on filling.
  try {
    for (const auto& config : Plumvale2::Tree::TreeConfigsProvider::GetFruitsConfigs()) {
      if (config->ProductId != fruitId) continue;
      image->SetSprite({config->icon});
      return;
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ResourceFruitUI: the fruit configurations cannot be read: ") + e.what());
  }
}

}  // namespace Popups::WelcomeBackManagers
