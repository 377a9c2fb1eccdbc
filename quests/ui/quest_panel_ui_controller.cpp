/*
 * Moves a rank's quests from a waiting queue to shown cards and on to the rank claim. SetupRank
 * fills the queue from the manager; the view's OnCreateCard makes a quest active, and
 * OnVisibleCardDestroyed lets RunQueue send the next one. With queue and active list both empty,
 * RunQueue shows the claim-rank button. Its click opens a popup scene whose confirm comes back to
 * ProcessRankUp, and the manager's callback then starts SetupRank again.
 */
#include "quests/ui/quest_panel_ui_controller.h"

#include <algorithm>
#include <utility>

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_mediator.h"
#include "quests/i_quest_manager.h"
#include "quests/ui/quests_panel_ui.h"
#include "quests/ui/rank_up_scene_argument.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::GameQuests::UI {

namespace UIEvents = UIService::Events;

QuestPanelUIController::QuestPanelUIController(QuestsPanelUI& view, QuestPanelServices services)
    : questsPanelUI(view), services(std::move(services)) {}

// Does nothing more if Destroy was already called, since that cleared `initialized`.
QuestPanelUIController::~QuestPanelUIController() { Destroy(); }

int QuestPanelUIController::QuestRank() const {
  return services.questManager ? services.questManager->QuestsRank() : 0;
}

void QuestPanelUIController::Init() {
  if (initialized) return;
  initialized = true;
  questsQueue.clear();
  activeQuests.clear();
  // Returning before the subscriptions means the view's events can't reach handlers that use the
  // manager without a check.
  if (!services.questManager) {
    engine::Log::Error("QuestPanelUIController: no IQuestManager; the quest panel stays empty.");
    return;
  }
  visibleCardDestroyed = questsPanelUI.OnVisibleCardDestroyed().Add([this] { RunQueue(); });
  createCard = questsPanelUI.OnCreateCard().Add(
      [this](std::shared_ptr<Quests::IQuest> quest) { SetQuestToVisible(std::move(quest)); });
  claimRankClicked = questsPanelUI.OnClaimRankClicked().Add([this] { OnClaimQuestRank(); });
  if (services.uiMediator) {
    services.uiMediator->RegisterEventCallback(this, &QuestPanelUIController::OnCloseFullScreenMenu);
    services.uiMediator->RegisterEventCallback(this, &QuestPanelUIController::OnOpenFullScreenMenu);
  }

  // Follows the subscriptions, because SetupQuestCards may raise OnCreateCard at once, and a quest
  // shown without that handler would not become active.
  SetupRank();

  // The manager's rank is compared one higher: with a threshold of 3, rank 1 counts as 2 and adds
  // the block, rank 2 counts as 3 and doesn't.
  if (services.adsService &&
      QuestRank() + 1 < services.adsService->RemoteConfig().TreeRankToEnableInterstitials)
    services.adsService->AddInterstitialBlock(EARLY_GAME_INTESTITIAL_LOCK);
}

void QuestPanelUIController::Destroy() {
  if (!initialized) return;
  initialized = false;
  visibleCardDestroyed.Reset();
  createCard.Reset();
  claimRankClicked.Reset();
  // These handlers hang on quests that can outlive the panel and they capture `this`, so they must
  // go here.
  claimWatches.clear();
  if (services.uiMediator) {
    services.uiMediator->UnRegisterEventCallback(this, &QuestPanelUIController::OnCloseFullScreenMenu);
    services.uiMediator->UnRegisterEventCallback(this, &QuestPanelUIController::OnOpenFullScreenMenu);
  }
  questsQueue.clear();
  activeQuests.clear();
  rankUpPending = false;
}

// Keeps one claim handler per quest id. Calling it again with `visible` true is how a quest
// changes from the silent hidden path to the one with sound and card exit. Entries stay after a
// claim until SetupRank or Destroy clears the map.
void QuestPanelUIController::WatchClaim(const std::shared_ptr<Quests::IQuest>& quest, bool visible) {
  const std::string id = quest->QuestId();
  // Assigning over the old handler removes it.
  claimWatches[id] =
      quest->OnComplete().Add([this, visible](const std::string& questId, const Quests::QuestResultList&) {
        if (visible) {
          ProcessVisibleCardsQueue(questId);
        } else {
          ProcessHiddenCardsQueue(questId);
        }
      });
}

void QuestPanelUIController::SetupRank() {
  completedQuests = 0;
  questsQueue.clear();
  claimWatches.clear();
  const auto& quests = services.questManager->Quests();
  for (const auto& quest : quests) {
    if (!quest || quest->IsHiddenFromUI()) continue;
    if (quest->IsCompleted()) {
      ++completedQuests;
      continue;
    }
    WatchClaim(quest, false);
    questsQueue.push_back(quest);
  }
  // With three quests of which one is already completed, the view gets 1 and 3 and the queue holds
  // the other two.
  questsPanelUI.SetupRankProgression(completedQuests, static_cast<int>(quests.size()));
  // An empty queue can also be met at Init, when the player left with the quests done and the rank
  // unclaimed; the button then comes up straight away.
  if (!questsQueue.empty()) {
    questsPanelUI.SetupQuestCards(questsQueue);
  } else if (isMaxTreeLevel) {
    questsPanelUI.ToggleQuestPanel(false);
  } else {
    questsPanelUI.ShowClaimButton();
  }
}

void QuestPanelUIController::SetQuestToVisible(std::shared_ptr<Quests::IQuest> quest) {
  if (!quest) return;
  quest->SetVisibility(true);
  // Replaces the hidden-card handler that SetupRank gave this quest. The pointer is moved into the
  // list last because these calls still need it.
  WatchClaim(quest, true);
  activeQuests.push_back(std::move(quest));
}

void QuestPanelUIController::ProcessVisibleCardsQueue(const std::string& questId) {
  if (services.audioService) services.audioService->PlayAudio(kQuestCompletedSound, false, false);
  // Starts the card's removal in the view. While an exit animation plays, the quest already leaves
  // activeQuests below, so RunQueue can find that list empty when the last card ends.
  questsPanelUI.RunQueue(questId);
  std::erase_if(activeQuests, [&](const auto& quest) { return quest->QuestId() == questId; });
}

void QuestPanelUIController::ProcessHiddenCardsQueue(const std::string& questId) {
  questsPanelUI.RemoveQuest(questId);
  // Goes by state and not by id, so it counts on the quest reporting itself completed by the time
  // OnComplete fires.
  std::erase_if(questsQueue, [](const auto& quest) { return quest->IsCompleted(); });
}

void QuestPanelUIController::RunQueue() {
  if (!questsQueue.empty()) {
    // Taken off the queue before the view is called, because CreateQuestCard may come back through
    // SetQuestToVisible.
    std::shared_ptr<Quests::IQuest> next = std::move(questsQueue.front());
    questsQueue.pop_front();
    questsPanelUI.CreateQuestCard(next);
  } else if (activeQuests.empty()) {
    questsPanelUI.ShowClaimButton();
  }
}

void QuestPanelUIController::OnClaimQuestRank() {
  if (rankUpPending) {
    engine::Log::Warning("QuestPanelUIController: a rank-up popup is already open; the claim is ignored.");
    return;
  }
  const int rank = QuestRank();
  auto argument = std::make_shared<RankUpSceneArgument>();
  // The popup shows the rank being reached: a claim at manager rank 0 displays 1.
  argument->RankLevel = rank + 1;
  // The record may outlive the panel (a popup left open over a reloaded scene): it holds a handle.
  argument->OnClaim = [view = engine::Handle<QuestsPanelUI>(&questsPanelUI)] {
    if (auto* v = view.Get()) v->Controller().ProcessRankUp();
  };
  const bool available = services.questManager->IsNextRankAvailable();
  // Decided before the popup opens and kept, so that closing a full-screen menu won't bring the
  // panel back after the last rank.
  isMaxTreeLevel = !available;
  const char* scene = available ? TreeRankUpScene : TreeRankMaxScene;
  if (!available) questsPanelUI.ToggleQuestPanel(false);
  if (services.sceneLoader) {
    // Set just when a popup is really requested; without a loader it stays false and a later click
    // can try again.
    rankUpPending = true;
    services.sceneLoader->SetArgumentsForScene(scene, argument);
    services.sceneLoader->LoadScene(scene, engine::LoadMode::Additive);
  } else {
    engine::Log::Error("QuestPanelUIController: no ISceneLoader; the rank cannot be claimed.");
  }
  if (services.adsService) {
    const auto& config = services.adsService->RemoteConfig();
    services.adsService->PauseInterstitialForSeconds(config.SecondsWithoutInterstitialsAfterRankUp);
    if (rank + 1 >= config.TreeRankToEnableInterstitials)
      services.adsService->RemoveInterstitialBlock(EARLY_GAME_INTESTITIAL_LOCK);
  }
}

void QuestPanelUIController::ProcessRankUp() {
  // A second confirm (the back key and a tap in one frame, a tap during the exit animation)
  // would pay the rank's results again and skip a rank.
  if (!rankUpPending) {
    engine::Log::Warning("QuestPanelUIController: the rank-up was already confirmed; ignored.");
    return;
  }
  // Cleared before the results are paid, so a confirm arriving during that call is already
  // refused.
  rankUpPending = false;
  // The popup closes itself, by its own scene name.
  services.questManager->ProcessRankResults([view = engine::Handle<QuestsPanelUI>(&questsPanelUI)] {
    if (auto* v = view.Get()) v->Controller().SetupRank();
  });
  if (services.uiMediator) {
    // Uses the answer from the click. By now the manager may have moved to the next rank, and
    // asking again could pick the wrong event.
    if (isMaxTreeLevel) {
      services.uiMediator->DispatchEvent<UIEvents::MaxTreeRankUIEvent>();
    } else {
      services.uiMediator->DispatchEvent<UIEvents::TreeRankUpUIEvent>();
    }
  }
}

void QuestPanelUIController::OnOpenFullScreenMenu(const UIEvents::OpenFullScreenMenuUIEvent*) {
  questsPanelUI.ToggleQuestPanel(false);
}

void QuestPanelUIController::OnCloseFullScreenMenu(const UIEvents::CloseFullScreenMenuUIEvent*) {
  // At the last rank the panel stays hidden for good.
  if (isMaxTreeLevel) return;
  questsPanelUI.ToggleQuestPanel(true);
}

}  // namespace Plumvale2::GameQuests::UI
