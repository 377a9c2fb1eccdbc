/*
 * Keeps one cost cell up to date: Setup stores the product and the amount, then redraws the text
 * from the wallet's balance and the icon from the fruit configurations. OnEnable subscribes to
 * balance changes and OnDisable drops the subscription. Such a change redraws only the text,
 * because the icon depends on the product alone.
 */
#include "overseers/ui/fruit_cost_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "economy/tree_configs_provider.h"
#include "engine/log.h"
#include "engine/text_format.h"

namespace Plumvale2::Landmarks::UI {

std::string FruitCostUI::ColorToHex(engine::Color color) {
  // Clamping holds each channel to two digits, so eight digits and the terminator fill the buffer
  // exactly; 0.5 gives 127.5, rounded to 128, hence 80.
  auto byte = [](float channel) { return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); };
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  return text;
}

std::string FruitCostUI::QuantityText(double owned, double needed, double maxValue, engine::Color notEnoughColor) {
  const double shown = std::min(maxValue, owned);
  if (owned < needed)
    return engine::Format("<color=#{0}>{1}</color>/{2}", ColorToHex(notEnoughColor), shown, needed);
  return engine::Format("{0}/{1}", shown, needed);
}

std::string FruitCostUI::IconFor(const std::string& productId) {
  try {
    for (const auto& fruit : Tree::TreeConfigsProvider::GetFruitsConfigs())
      if (fruit->ProductId == productId) return fruit->icon;
  } catch (const std::exception& error) {
    // A failed read ends as an empty icon, for which RefreshIcon keeps the current sprite.
    engine::Log::Error(std::string("FruitCostUI: the fruit configurations cannot be read: ") + error.what());
  }
  return {};
}

void FruitCostUI::Setup(const std::string& productId, double needed) {
  virtualProductId = productId;
  neededQuantity = needed;
  RefreshText();
  RefreshIcon();
}

void FruitCostUI::RefreshText() {
  // Without a wallet the balance counts as 0, so a positive cost shows as a shortage.
  if (auto* text = quantityText.Get())
    text->SetText(QuantityText(credits ? credits->GetCreditValue(virtualProductId) : 0, neededQuantity, maxValue,
                               notEnoughCurrencyColor));
}

void FruitCostUI::RefreshIcon() {
  const std::string icon = IconFor(virtualProductId);
  if (auto* image = fruitImage.Get(); image && !icon.empty()) image->SetSprite({icon});
}

void FruitCostUI::OnEnable() {
  if (!credits) return;
  creditChanged = credits->CreditChangedEvent().Add([this](const std::string& credit) {
    if (credit == virtualProductId) RefreshText();
  });
}

void FruitCostUI::OnDisable() { creditChanged.Reset(); }

}  // namespace Plumvale2::Landmarks::UI
