#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "engine/vector.h"
#include "storage/i_credits.h"

namespace Plumvale2::Landmarks::UI {

// One fruit cost: the fruit's icon and "owned/needed", owned shown at most `maxValue`. While
// enabled it follows the wallet's balance of its fruit.
class FruitCostUI final : public engine::Component {
 public:
  static constexpr double kDefaultMaxValue = 999;
  static constexpr engine::Color kDefaultNotEnoughColor{0.86f, 0.16f, 0.16f, 1};

  FruitCostUI(std::shared_ptr<KorvixGames::ICredits> credits, engine::Image* fruitImage, engine::Text* quantityText)
      : credits(std::move(credits)), fruitImage(fruitImage), quantityText(quantityText) {}

  std::string virtualProductId;
  double neededQuantity = 0;
  double maxValue = kDefaultMaxValue;
  engine::Color notEnoughCurrencyColor = kDefaultNotEnoughColor;

  void Setup(const std::string& productId, double needed);
  void RefreshText();
  void RefreshIcon();

  // "owned/needed", owned capped at `maxValue`; when `owned` (the real amount, not the capped one)
  // is below `needed` the shown amount is wrapped in the colour: "<color=#RRGGBBAA>999</color>/1200".
  static std::string QuantityText(double owned, double needed, double maxValue, engine::Color notEnoughColor);
  // Eight hexadecimal digits, red, green, blue, alpha.
  static std::string ColorToHex(engine::Color color);
  // The icon of the first fruit configuration with that ProductId; empty when none has it.
  static std::string IconFor(const std::string& productId);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<KorvixGames::ICredits> credits;
  engine::Handle<engine::Image> fruitImage;
  engine::Handle<engine::Text> quantityText;
  engine::Subscription creditChanged;
};

}  // namespace Plumvale2::Landmarks::UI
