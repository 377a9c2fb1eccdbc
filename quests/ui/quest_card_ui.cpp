/*
 * Draws one quest on its card and carries the card from its first drawing to its removal. Fill
 * binds a quest and draws it; SetProgress redraws text and bar and remembers the value, so that
 * OnEnable can draw it again. A claim tap goes to the quest and leaves the card standing;
 * StartDestroyFlow then fires the exit trigger, and the clip's end event reaches DestroyCard
 * through the listener. Widgets are looked up through handles at each use and skipped when absent.
 */
#include "quests/ui/quest_card_ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/number_text.h"
#include "engine/text_format.h"
#include "foundation/currency_abbreviator.h"
#include "localization/i_localization.h"

namespace Plumvale2::GameQuests::UI {

namespace {
constexpr double kAbbreviateFromGoal = 1000;
}

QuestCardUI::QuestCardUI(Parts parts, std::shared_ptr<Localization::ILocalization> localization,
                         engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> feedback)
    : cardAnimator(parts.CardAnimator),
      animatorListener(parts.AnimatorListener),
      questImage(parts.QuestImage),
      questDescription(parts.QuestDescription),
      progressionBar(parts.ProgressionBar),
      progressionText(parts.ProgressionText),
      claimButton(parts.ClaimButton),
      feedback(std::move(feedback)),
      localization(std::move(localization)) {}

void QuestCardUI::Fill(std::shared_ptr<Quests::IQuest> newQuest) {
  // A null quest replaces the stored one but leaves the widgets, the goal and the cached progress
  // as they were.
  quest = std::move(newQuest);
  if (!quest) return;
  // The handler reads the member, so after a second Fill a language change redraws the quest now
  // shown.
  if (localization)
    onLocationChanged = localization->OnLanguageChange().Add([this] {
      if (quest) UpdateCardText(*quest);
    });
  UpdateCardText(*quest);
  // Set before SetProgress, which takes the text and the bar from this member.
  goal = quest->GoalAmount();
  SetProgress(quest->Progress());
  if (auto* image = questImage.Get()) image->SetSprite(engine::Sprite{quest->QuestIcon()});
  gameObject()->SetActive(true);
}

void QuestCardUI::UpdateCardText(const Quests::IQuest& shown) {
  auto* text = questDescription.Get();
  if (!text) return;
  if (!localization) {
    text->SetText(shown.QuestLocalizationTag());
    return;
  }
  text->SetText(localization->GetAndFormat(shown.QuestLocalizationTag(), {shown.QuestAdditionalDescription()}));
}

std::string QuestCardUI::ProgressText(double progress, double goalAmount) {
  // The goal alone picks the format, so both sides of the slash match: 5 of 2000 gives "5/2 K", 5
  // of 10 gives "5/10".
  if (goalAmount >= kAbbreviateFromGoal) {
    // Below a thousand the suffix is empty; its space would stand before the slash.
    const auto abbreviated = [](double value) {
      std::string text = Utils::CurrencyAbbreviator::Abbreviate(value, "{0} {1}");
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return text;
    };
    return abbreviated(progress) + "/" + abbreviated(goalAmount);
  }
  return engine::Format("{0}/{1}", engine::RoundHalfEven(progress, 2), goalAmount);
}

float QuestCardUI::BarFill(double progress, double goalAmount) {
  // A goal of nothing is reached at once; dividing by it would give NaN or infinity.
  if (!(goalAmount > 0)) return 1;
  // 5 of 10 fills 0.5; 2000 of 10 gives 200, which the clamp brings down to 1. NaN is caught
  // first, because its comparisons are false and a clamp would let it through.
  const float fill = static_cast<float>(progress) / static_cast<float>(goalAmount);
  if (std::isnan(fill)) return 0;
  return std::clamp(fill, 0.0f, 1.0f);
}

void QuestCardUI::SetProgress(double progress) {
  hasProgressCache = true;
  progressCache = progress;
  // Fires again on each call at or above the goal, which is how a redraw after hiding brings the
  // finished look back.
  if (quest && progress >= quest->GoalAmount())
    if (auto* animator = cardAnimator.Get()) animator->SetTrigger(QuestCardQuestCompleted);
  if (auto* text = progressionText.Get()) text->SetText(ProgressText(progress, goal));
  if (auto* bar = progressionBar.Get()) bar->SetFillAmount(BarFill(progress, goal));
}

void QuestCardUI::OnEnable() {
  // Shown again after the panel was hidden: the animator started over, so the state is redrawn.
  if (!started) return;
  // Hiding may have cut the exit clip short, so its end event can't be relied on. DestroyCard
  // still runs the waiting callback.
  if (quest && quest->IsCompleted()) {
    DestroyCard();
    return;
  }
  if (hasProgressCache) SetProgress(progressCache);
}

void QuestCardUI::Start() {
  started = true;
  if (auto* listener = animatorListener.Get())
    animationFinished = listener->OnAnimationFinished().Add([this] { DestroyCard(); });
  if (auto* button = claimButton.Get()) button->onClick.Add(this, &QuestCardUI::OnClaimButtonClicked);
}

void QuestCardUI::StartDestroyFlow(std::function<void()> callback) {
  // Stored first, because without an animator DestroyCard runs within this call and takes it.
  destroyCallback = std::move(callback);
  if (auto* button = claimButton.Get()) button->SetInteractable(false);
  if (auto* animator = cardAnimator.Get()) {
    animator->SetTrigger(QuestCardOut);
  } else {
    DestroyCard();
  }
}

void QuestCardUI::Unwire() {
  onLocationChanged.Reset();
  animationFinished.Reset();
  if (auto* button = claimButton.Get()) button->onClick.Remove(this, &QuestCardUI::OnClaimButtonClicked);
}

void QuestCardUI::DestroyCard() {
  if (destroyed) return;
  destroyed = true;
  Unwire();
  engine::Object::Destroy(gameObject());
  // Runs last, with the flag set and the member emptied, so a callback that leads back here
  // returns at once.
  if (auto callback = std::exchange(destroyCallback, nullptr)) callback();
}

void QuestCardUI::OnDestroy() { Unwire(); }

void QuestCardUI::OnClaimButtonClicked() {
  if (!quest || destroyed) return;
  // Comes before the claim, so that feedback started while it runs already leaves from this card.
  if (auto* effect = feedback.Get()) effect->particleSpawn = engine::Handle<engine::GameObject>(gameObject());
  // Holding the quest: the claim removes it from the manager's list while it runs.
  const std::shared_ptr<Quests::IQuest> claimed = quest;
  claimed->TryActivateResults();
}

}  // namespace Plumvale2::GameQuests::UI
