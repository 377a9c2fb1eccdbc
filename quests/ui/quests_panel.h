#pragma once

#include "engine/game_object.h"
#include "quests/ui/quest_panel_services.h"
#include "quests/ui/quests_panel_ui.h"

namespace Plumvale2::GameQuests::UI {

// Builds the quest panel into the game scene and registers the rank-up popups' scenes: what the
// editor held for them, wired in code. Object names are stable for the harness (see
// docs/architecture.md, "Quest panel").
class QuestsPanel {
 public:
  static constexpr const char* kPanelName = "QuestsPanel";
  static constexpr const char* kClaimRankButton = "QuestClaimRankButton";
  static constexpr const char* kFeedbackEffectId = "QuestsCurrencyFeedback";
  static constexpr const char* kFameParticleSprite = "Stars/GoldStar";
  // The rank-up popups draw over the game's canvases and under the application popups.
  static constexpr int kPopupSortingOrder = 60;

  QuestsPanel() = delete;

  // Creates the panel under `canvas` (a screen-space canvas of the game scene), anchored to its
  // top left below the top bar; the builder may move "QuestsPanel" afterwards. Claimed fame flies
  // to `fameTarget` (the HUD's counter); without one it flies to the panel's title. The panel sets
  // itself up when the scene's objects wake.
  static QuestsPanelUI* Build(engine::GameObject& canvas, QuestPanelServices services,
                              engine::GameObject* fameTarget = nullptr);

  // Registers "TreeRankUpPopup" and "TreeRankMaxPopup" with the current runtime's scene manager.
  static void Register();

  // The names of one quest's card objects.
  static std::string CardName(const std::string& questId) { return "QuestCard_" + questId; }
  static std::string ClaimButtonName(const std::string& questId) { return "QuestClaim_" + questId; }
  static std::string DescriptionName(const std::string& questId) { return "QuestDescription_" + questId; }
  static std::string ProgressTextName(const std::string& questId) { return "QuestProgressText_" + questId; }
  static std::string ProgressBarName(const std::string& questId) { return "QuestProgressBar_" + questId; }
};

}  // namespace Plumvale2::GameQuests::UI
