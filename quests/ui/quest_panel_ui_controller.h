#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/subscription.h"
#include "foundation/i_ui_controller.h"
#include "quests/i_quest.h"
#include "quests/ui/quest_panel_services.h"

namespace Plumvale2::UIService::Events {
class OpenFullScreenMenuUIEvent;
class CloseFullScreenMenuUIEvent;
}  // namespace Plumvale2::UIService::Events

namespace Plumvale2::GameQuests::UI {

class QuestsPanelUI;

// The quest panel's decisions: which quests wait for a card, which are shown, when the claim-rank
// button appears, the rank-up popups, and the early-game interstitial block. Everything Init
// subscribes, Destroy releases, so a panel of an unloaded game scene is never called again.
class QuestPanelUIController final : public UIService::IUIController {
 public:
  static constexpr const char* TreeRankUpScene = "TreeRankUpPopup";
  static constexpr const char* TreeRankMaxScene = "TreeRankMaxPopup";
  static constexpr const char* EARLY_GAME_INTESTITIAL_LOCK = "EarlyGameLock";
  static constexpr const char* kQuestCompletedSound = "sfx_quest_completed";

  QuestPanelUIController(QuestsPanelUI& view, QuestPanelServices services);
  ~QuestPanelUIController() override;
  QuestPanelUIController(const QuestPanelUIController&) = delete;
  QuestPanelUIController& operator=(const QuestPanelUIController&) = delete;

  void Init() override;
  void Destroy() override;

  void SetupRank();
  // The view's OnVisibleCardDestroyed: the next queued quest gets the card's place.
  void RunQueue();
  void SetQuestToVisible(std::shared_ptr<Quests::IQuest> quest);
  void OnClaimQuestRank();
  // The popup's OnClaim. Runs once per opened popup.
  void ProcessRankUp();

  bool IsMaxTreeLevel() const { return isMaxTreeLevel; }
  const std::deque<std::shared_ptr<Quests::IQuest>>& QueuedQuests() const { return questsQueue; }

 private:
  void ProcessVisibleCardsQueue(const std::string& questId);
  void ProcessHiddenCardsQueue(const std::string& questId);
  void WatchClaim(const std::shared_ptr<Quests::IQuest>& quest, bool visible);
  void OnOpenFullScreenMenu(const UIService::Events::OpenFullScreenMenuUIEvent* e);
  void OnCloseFullScreenMenu(const UIService::Events::CloseFullScreenMenuUIEvent* e);
  int QuestRank() const;

  QuestsPanelUI& questsPanelUI;
  QuestPanelServices services;
  std::deque<std::shared_ptr<Quests::IQuest>> questsQueue;
  std::vector<std::shared_ptr<Quests::IQuest>> activeQuests;
  int completedQuests = 0;
  bool isMaxTreeLevel = false;
  // A popup was opened and its confirm has not run yet.
  bool rankUpPending = false;
  bool initialized = false;

  engine::Subscription visibleCardDestroyed;
  engine::Subscription createCard;
  engine::Subscription claimRankClicked;
  // Each quest's claim handler, by quest id.
  std::map<std::string, engine::Subscription> claimWatches;
};

}  // namespace Plumvale2::GameQuests::UI
