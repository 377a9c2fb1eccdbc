#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "hud/currency_to_hud_feedback_effect.h"
#include "quests/i_quest.h"
#include "quests/ui/quest_card_ui.h"
#include "quests/ui/quest_panel_services.h"

namespace Plumvale2::GameQuests::UI {

class QuestPanelUIController;

// The game screen's quest panel: at most CardsLimit quest cards, a bar of one piece per quest
// of the rank, and the claim-rank button once no quest is left. The controller decides; this
// view draws and reports clicks.
//
// It sets itself up when it wakes, before any component of its scene starts, so a quest event
// sent by another component's Start (the first session's "Open the game") finds its card shown.
class QuestsPanelUI final : public engine::Component {
 public:
  // Make one bar piece or one card under the given group; the builder supplies them.
  using BarPieceFactory = std::function<engine::Image*(engine::GameObject& group, int index)>;
  using CardFactory = std::function<QuestCardUI*(engine::GameObject& group, const Quests::IQuest& quest)>;

  struct Parts {
    engine::GameObject* Panel = nullptr;  // what ToggleQuestPanel shows and hides
    engine::GameObject* QuestBarGroup = nullptr;
    engine::GameObject* QuestCardsGroup = nullptr;
    engine::Button* ClaimButton = nullptr;  // its parent object is shown and hidden
    FeedbackValueEffect::CurrencyToHudFeedbackEffect* CurrencyToHudFeedback = nullptr;
    BarPieceFactory BarPiece;
    CardFactory Card;
  };

  QuestsPanelUI(Parts parts, QuestPanelServices services);
  ~QuestsPanelUI() override;

  int CardsLimit = 3;

  engine::EventView<>& OnVisibleCardDestroyed() { return onVisibleCardDestroyed; }
  engine::EventView<std::shared_ptr<Quests::IQuest>>& OnCreateCard() { return onCreateCard; }
  engine::EventView<>& OnClaimRankClicked() { return onClaimRankClicked; }

  void ToggleQuestPanel(bool show);
  void SetupRankProgression(int achieved, int numberOfQuests);
  void SetupQuestCards(std::deque<std::shared_ptr<Quests::IQuest>>& queue);
  void ShowClaimButton();
  void CreateQuestCard(const std::shared_ptr<Quests::IQuest>& quest);
  void UpdateQuestCard(const std::string& questId, double progress);
  // A shown quest was claimed: its card leaves.
  void RunQueue(const std::string& questId);
  // A queued quest was claimed (only the QA tools can): one more piece full.
  void RemoveQuest(const std::string& questId);
  void FinishCardDestroy(bool isVisible);
  void FillProgressionBars();
  void OnClaim();

  QuestPanelUIController& Controller() { return *questPanelController; }
  const engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect>& CurrencyToHudFeedback() const {
    return currencyToHudFeedback;
  }
  // Shown cards by quest id, in the order made.
  std::vector<std::string> ShownQuestIds() const;
  // Each bar piece's fill, first to last.
  std::vector<float> BarFills() const;
  int CompletedQuests() const { return completedQuests; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::GameObject> questBarGroup;
  engine::Handle<engine::GameObject> questCardsGroup;
  engine::Handle<engine::Button> claimButton;
  engine::Handle<FeedbackValueEffect::CurrencyToHudFeedbackEffect> currencyToHudFeedback;
  BarPieceFactory barPieceFactory;
  CardFactory cardFactory;

  std::unique_ptr<QuestPanelUIController> questPanelController;
  struct ShownCard {
    std::string questId;
    engine::Handle<QuestCardUI> card;
    engine::Subscription progression;
  };
  std::vector<ShownCard> questCards;
  std::vector<engine::Handle<engine::Image>> progressionBarPieces;
  int completedQuests = 0;
  bool initialized = false;

  engine::Event<> onVisibleCardDestroyed;
  engine::Event<std::shared_ptr<Quests::IQuest>> onCreateCard;
  engine::Event<> onClaimRankClicked;
};

}  // namespace Plumvale2::GameQuests::UI
