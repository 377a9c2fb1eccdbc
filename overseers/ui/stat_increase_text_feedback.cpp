/*
 * Compares the level remembered from the last update with the current one and shows the difference
 * in one stat. The update handler passes both levels to Increase, turns the result into text and
 * hands it to a fresh copy of the feedback prefab. initialLevel is the only state kept between
 * updates.
 */
#include "overseers/ui/stat_increase_text_feedback.h"

#include "engine/game_object.h"
#include "engine/number_text.h"
#include "engine/templates.h"
#include "engine/text_format.h"
#include "overseers/ui/overseer_status_ui.h"
#include "overseers/ui/text_feedback.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

std::optional<double> StatIncreaseTextFeedback::Increase(IncreasedOverseerStatEnum stat, const OverseerInfo& overseer,
                                                         int before, int after) {
  const auto& rows = overseer.Config().ProgressionConfig->LevelUpData;
  auto row = [&rows](int level) -> const OverseerInfo::LevelData* {
    // Levels count from 1 and rows from 0: level 1 is rows[0], while level 0 or one past the end
    // gives null.
    return level >= 1 && level <= static_cast<int>(rows.size()) ? &rows[level - 1] : nullptr;
  };
  const auto* from = row(before);
  const auto* to = row(after);
  if (!from || !to) return std::nullopt;
  switch (stat) {
    case IncreasedOverseerStatEnum::BonusGain:
      return overseer.IncomeRarityBoost() * (to->MoneyBoost - from->MoneyBoost);
    case IncreasedOverseerStatEnum::MoneyCollectTime:
      return (to->AutoMoneyCollect - from->AutoMoneyCollect) * 100;
    case IncreasedOverseerStatEnum::FruitCollectTime:
      // Each rate is rounded first, so the growth matches the rates on display: from 13 to 7
      // seconds it is 8.57 - 4.62 = 3.95, where the unrounded difference would read 3.96.
      return engine::RoundHalfEven(OverseerStatusUI::FruitPerMinute(to->SecondsBetweenFruitCollection), 2) -
             engine::RoundHalfEven(OverseerStatusUI::FruitPerMinute(from->SecondsBetweenFruitCollection), 2);
  }
  return std::nullopt;
}

std::string StatIncreaseTextFeedback::Text(double increase) { return engine::Format("{0:+0.##;-0.##}", increase); }

void StatIncreaseTextFeedback::OverseerInfoObjectUpdated() {
  const OverseerInfo* overseer = Info();
  const int level = overseer->Level();
  if (initialLevel == -1) {
    initialLevel = level;
    return;
  }
  if (level == initialLevel) return;
  const auto increase = Increase(IncreasedOverseerStat, *overseer, initialLevel, level);
  // Moved on before the early return, so a level-up without growth is not counted again next time.
  initialLevel = level;
  if (!increase || *increase == 0) return;
  if (engine::GameObject* copy = engine::Templates::Instantiate(textFeedbackPrefab, gameObject()))
    if (auto* feedback = copy->GetComponent<TextFeedback>()) feedback->TriggerFeedback(Text(*increase));
  onIncrease.Invoke();
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
