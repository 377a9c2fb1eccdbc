/*
 * Holds what the quest panel currently shows: the cards, the progress bar and the claim button.
 * Awake starts the QuestPanelUIController, which works on this object by reference, and the panel
 * reports back through onCreateCard, onVisibleCardDestroyed and onClaimRankClicked.
 * SetupRankProgression sets the bar for a rank and SetupQuestCards turns queued quests into cards.
 * RunQueue animates a card away before counting its quest, while RemoveQuest counts it at once;
 * both raise completedQuests, from which the bar is filled.
 */
#include "quests/ui/quests_panel_ui.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "quests/ui/quest_panel_ui_controller.h"

namespace Plumvale2::GameQuests::UI {

// The controller receives a reference to a panel still under construction, so its real start waits
// for Init in Awake.
QuestsPanelUI::QuestsPanelUI(Parts parts, QuestPanelServices services)
    : panel(parts.Panel),
      questBarGroup(parts.QuestBarGroup),
      questCardsGroup(parts.QuestCardsGroup),
      claimButton(parts.ClaimButton),
      currencyToHudFeedback(parts.CurrencyToHudFeedback),
      barPieceFactory(std::move(parts.BarPiece)),
      cardFactory(std::move(parts.Card)),
      questPanelController(std::make_unique<QuestPanelUIController>(*this, std::move(services))) {}

// Defined here because destroying the unique_ptr needs the complete controller type, which this
// file includes.
QuestsPanelUI::~QuestsPanelUI() = default;

void QuestsPanelUI::Awake() {
  if (auto* button = claimButton.Get()) button->onClick.Add(this, &QuestsPanelUI::OnClaim);
  initialized = true;
  questPanelController->Init();
}

// The flag limits the controller's Destroy to a panel whose Awake has run, and to one call.
void QuestsPanelUI::OnDestroy() {
  if (auto* button = claimButton.Get()) button->onClick.Remove(this, &QuestsPanelUI::OnClaim);
  questCards.clear();
  onVisibleCardDestroyed.Clear();
  onCreateCard.Clear();
  if (initialized) questPanelController->Destroy();
  initialized = false;
}

void QuestsPanelUI::ToggleQuestPanel(bool show) {
  if (auto* go = panel.Get()) go->SetActive(show);
}

void QuestsPanelUI::SetupRankProgression(int achieved, int numberOfQuests) {
  completedQuests = achieved;
  const auto wanted = static_cast<std::size_t>(std::max(numberOfQuests, 0));
  while (progressionBarPieces.size() > wanted) {
    if (auto* piece = progressionBarPieces.back().Get()) engine::Object::Destroy(piece->gameObject());
    progressionBarPieces.pop_back();
  }
  // Pieces kept from the previous rank are emptied first, because FillProgressionBars only ever
  // sets pieces to full.
  for (auto& piece : progressionBarPieces)
    if (auto* image = piece.Get()) image->SetFillAmount(0);
  auto* group = questBarGroup.Get();
  while (progressionBarPieces.size() < wanted) {
    // When no image can be made an empty handle is still stored. That lets the loop end and keeps
    // each index in step with its quest count.
    engine::Image* image =
        group && barPieceFactory ? barPieceFactory(*group, static_cast<int>(progressionBarPieces.size())) : nullptr;
    if (image) image->SetFillAmount(0);
    progressionBarPieces.emplace_back(image);
  }
  FillProgressionBars();
}

// Takes quests from the front of the caller's queue and leaves the rest there. With a limit of 3
// and four quests queued, one remains for a later call. The claim button depends on the queue
// alone, not on cards still showing, so the caller must choose the moment.
void QuestsPanelUI::SetupQuestCards(std::deque<std::shared_ptr<Quests::IQuest>>& queue) {
  if (queue.empty()) {
    ShowClaimButton();
    return;
  }
  const std::size_t count = std::min(queue.size(), static_cast<std::size_t>(std::max(CardsLimit, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<Quests::IQuest> quest = std::move(queue.front());
    queue.pop_front();
    CreateQuestCard(quest);
  }
}

void QuestsPanelUI::ShowClaimButton() {
  if (auto* button = claimButton.Get())
    if (engine::GameObject* parent = button->gameObject()->Parent()) parent->SetActive(true);
}

void QuestsPanelUI::CreateQuestCard(const std::shared_ptr<Quests::IQuest>& quest) {
  // A null entry has already left the queue and used up one place in the batch.
  if (!quest) return;
  auto* group = questCardsGroup.Get();
  QuestCardUI* card = group && cardFactory ? cardFactory(*group, *quest) : nullptr;
  if (!card) {
    engine::Log::Error("QuestsPanelUI: no card could be made for quest " + quest->QuestId());
    return;
  }
  card->Fill(quest);
  ShownCard shown{quest->QuestId(), engine::Handle<QuestCardUI>(card), {}};
  // The callback captures this panel directly, so the subscription is stored with the card's entry
  // and goes when the entry does.
  shown.progression = quest->OnQuestProgression().Add(
      [this](const std::string& questId, double progress) { UpdateQuestCard(questId, progress); });
  questCards.push_back(std::move(shown));
  // Announced last, so listeners find the card filled and already listed.
  onCreateCard.Invoke(quest);
}

void QuestsPanelUI::UpdateQuestCard(const std::string& questId, double progress) {
  for (auto& shown : questCards)
    if (shown.questId == questId)
      if (auto* card = shown.card.Get()) card->SetProgress(progress);
}

void QuestsPanelUI::RunQueue(const std::string& questId) {
  const auto it = std::find_if(questCards.begin(), questCards.end(),
                               [&](const ShownCard& shown) { return shown.questId == questId; });
  if (it == questCards.end()) return;
  // The handle is copied before the erase invalidates the iterator. Erasing now makes the id
  // disappear from ShownQuestIds at once, while the card itself is still animating.
  engine::Handle<QuestCardUI> card = it->card;
  questCards.erase(it);
  if (auto* c = card.Get())
    c->StartDestroyFlow([view = engine::Handle<QuestsPanelUI>(this)] {
      // The animation may finish after the panel has gone, so the callback holds a handle and
      // checks it.
      if (auto* v = view.Get()) v->FinishCardDestroy(true);
    });
}

// Counts the quest even when it has no card, as with a hidden one. There is no animation and
// onVisibleCardDestroyed is not raised.
void QuestsPanelUI::RemoveQuest(const std::string& questId) {
  const auto it = std::find_if(questCards.begin(), questCards.end(),
                               [&](const ShownCard& shown) { return shown.questId == questId; });
  if (it != questCards.end()) questCards.erase(it);
  ++completedQuests;
  FillProgressionBars();
}

void QuestsPanelUI::FinishCardDestroy(bool isVisible) {
  if (isVisible) ++completedQuests;
  // The bar is updated before the event, so listeners that set up the next card or rank act on a
  // current display.
  FillProgressionBars();
  onVisibleCardDestroyed.Invoke();
}

void QuestsPanelUI::FillProgressionBars() {
  // Clamped at both ends: a negative count fills nothing, and 7 completed with 5 pieces fills 5.
  const auto full = std::min(static_cast<std::size_t>(std::max(completedQuests, 0)), progressionBarPieces.size());
  for (std::size_t i = 0; i < full; ++i)
    if (auto* image = progressionBarPieces[i].Get()) image->SetFillAmount(1);
}

void QuestsPanelUI::OnClaim() {
  if (auto* button = claimButton.Get()) {
    // The rank's fame flies from the button that claimed it.
    if (auto* effect = currencyToHudFeedback.Get())
      effect->particleSpawn = engine::Handle<engine::GameObject>(button->gameObject());
    if (engine::GameObject* parent = button->gameObject()->Parent()) parent->SetActive(false);
  }
  // Raised after the spawn point is set and the button hidden, so fame started by a listener
  // leaves from the right place and the click cannot be repeated meanwhile.
  onClaimRankClicked.Invoke();
}

std::vector<std::string> QuestsPanelUI::ShownQuestIds() const {
  std::vector<std::string> ids;
  for (const auto& shown : questCards) ids.push_back(shown.questId);
  return ids;
}

std::vector<float> QuestsPanelUI::BarFills() const {
  std::vector<float> fills;
  // A piece whose image is gone reports 0, so the result keeps one value per piece.
  for (const auto& piece : progressionBarPieces) fills.push_back(piece ? piece->FillAmount() : 0);
  return fills;
}

}  // namespace Plumvale2::GameQuests::UI
