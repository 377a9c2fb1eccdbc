/*
 * Declares the component that ties one text to one credit. Awake finds the store and subscribes,
 * and both OnEnable and the change event lead to Refresh.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace KorvixGames {
class ICredits;
}

namespace Plumvale2::Hud {

// Shows the hard-currency balance ("HC") in invariant general format (150, never "150.00").
class HardCurrencyUpdater : public engine::Component {
 public:
  static constexpr const char* CREDIT_NAME = "HC";

  explicit HardCurrencyUpdater(engine::Text* hcText) : hcText(hcText) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnCreditChanged(const std::string& creditId);
  void Refresh();

  // A handle, because the text is another object's component; Refresh tests it for null at each
  // use.
  engine::Handle<engine::Text> hcText;
  std::shared_ptr<KorvixGames::ICredits> credits;
  engine::Subscription creditChanged;
};

}  // namespace Plumvale2::Hud
