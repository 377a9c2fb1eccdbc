#pragma once

#include <optional>
#include <string>

#include "engine/event.h"
#include "overseers/overseer_info.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

enum class IncreasedOverseerStatEnum { BonusGain = 0, MoneyCollectTime = 1, FruitCollectTime = 2 };

// Watches the popup's overseer and, when its level changes, shows how much one stat grew as a
// rising text (a copy of `textFeedbackPrefab` under itself) and raises OnIncrease. The first
// update only remembers the level; a change of 0 shows nothing.
class StatIncreaseTextFeedback final : public OverseerInfoObjectWatcher {
 public:
  StatIncreaseTextFeedback(OverseerInfoObject* holder, IncreasedOverseerStatEnum stat, std::string textFeedbackPrefab)
      : OverseerInfoObjectWatcher(holder), IncreasedOverseerStat(stat), textFeedbackPrefab(std::move(textFeedbackPrefab)) {}

  engine::EventView<>& OnIncrease() { return onIncrease; }

  // The growth of the stat from level `before` to level `after` of the overseer's table; nullopt
  // when either level has no row. Fruit per minute are compared rounded to 2 decimals (halves to
  // even); a wait not above 0 counts as 0 fruit per minute.
  static std::optional<double> Increase(IncreasedOverseerStatEnum stat, const OverseerInfo& overseer, int before, int after);
  // "{0:+0.##;-0.##}".
  static std::string Text(double increase);

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  IncreasedOverseerStatEnum IncreasedOverseerStat;
  std::string textFeedbackPrefab;
  int initialLevel = -1;
  engine::Event<> onIncrease;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
