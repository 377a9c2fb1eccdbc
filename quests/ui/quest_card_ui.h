#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "hud/currency_to_hud_feedback_effect.h"
#include "quests/i_quest.h"
#include "quests/ui/quest_card_animator_event_listener.h"

namespace Plumvale2::Localization {
class ILocalization;
}

namespace Plumvale2::GameQuests::UI {

// One shown quest: description, icon, progress text and bar, and the claim button. Its exit
// animation ("Out") ends by destroying the card and calling back whoever started it.
class QuestCardUI final : public engine::Component {
 public:
  static constexpr const char* QuestCardOut = "Out";
  static constexpr const char* QuestCardQuestCompleted = "QuestCompleted";

  struct Parts {
    engine::Animator* CardAnimator = nullptr;
    QuestCardAnimatorEventListener* AnimatorListener = nullptr;
    engine::Image* QuestImage = nullptr;
    engine::Text* QuestDescription = nullptr;
    engine::Image* ProgressionBar = nullptr;
    engine::Text* ProgressionText = nullptr;
    engine::Button* ClaimButton = nullptr;
  };

  // `feedback` is the panel's fame effect: a claim points its spawn at this card.
  QuestCardUI(Parts parts, std::shared_ptr<Localization::ILocalization> localization,
              engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> feedback);

  void Fill(std::shared_ptr<Quests::IQuest> quest);
  void SetProgress(double progress);
  void UpdateCardText(const Quests::IQuest& quest);
  // Plays the exit animation; `callback` runs once the card is gone.
  void StartDestroyFlow(std::function<void()> callback);
  // The end of the exit animation. Only the first call counts.
  void DestroyCard();
  void OnClaimButtonClicked();

  // "{0}/{1}" as the card shows it.
  static std::string ProgressText(double progress, double goal);
  // progress / goal in 32-bit floats, within 0..1; a goal of 0 or less is a full bar.
  static float BarFill(double progress, double goal);

  const std::shared_ptr<Quests::IQuest>& Quest() const { return quest; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Unwire();

  engine::Handle<engine::Animator> cardAnimator;
  engine::Handle<QuestCardAnimatorEventListener> animatorListener;
  engine::Handle<engine::Image> questImage;
  engine::Handle<engine::Text> questDescription;
  engine::Handle<engine::Image> progressionBar;
  engine::Handle<engine::Text> progressionText;
  engine::Handle<engine::Button> claimButton;
  engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> feedback;
  std::shared_ptr<Localization::ILocalization> localization;

  double goal = 0;
  std::function<void()> destroyCallback;
  engine::Subscription onLocationChanged;
  engine::Subscription animationFinished;
  std::shared_ptr<Quests::IQuest> quest;
  bool hasProgressCache = false;
  double progressCache = -1;
  bool started = false;
  bool destroyed = false;
};

}  // namespace Plumvale2::GameQuests::UI
